// AsyncOperation: the progress of a scene load started with LoadSceneAsync, for a loading panel
// to show. Done when the new scene is active; failed when the scene could not be built.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  /// While false, the load stops at 0.9 and waits; set it true to let the scene switch.
  bool allowSceneActivation = true;
  /// Runs once when the operation is done (at once if it already is).
  void OnCompleted(std::function<void(AsyncOperation&)> callback);

 private:
  friend class SceneManager;
  void Finish(std::string error);
  float progress_ = 0.0f;
  bool done_ = false;
  std::string error_;
  std::vector<std::function<void(AsyncOperation&)>> completed_;
};

}  // namespace engine
