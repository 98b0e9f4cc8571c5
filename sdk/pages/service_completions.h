// ServiceCompletions: where the services' stand-ins say that a result has just reached the game
// (a fetch finished, an advert closed, a saved game read). The program listens to note the frame of
// each, so a recorded run can be checked against its replay: a result delivered on another frame
// means the replay is no longer the run it was recorded from.
#pragma once

#include <functional>
#include <utility>

namespace sdk {

class ServiceCompletions {
 public:
  using Listener = std::function<void(const char* service)>;
  /// One listener at a time (the program's recorder or player); an empty one stops listening.
  static void SetListener(Listener listener) { listener_() = std::move(listener); }
  /// Called on the main thread just before a completion runs.
  static void Delivered(const char* service) {
    if (listener_()) listener_()(service);
  }

 private:
  static Listener& listener_() {
    static Listener listener;
    return listener;
  }
};

}  // namespace sdk
