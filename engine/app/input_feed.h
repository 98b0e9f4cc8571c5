// InputFeed: the one door through which input reaches the game, from the window (keys, mouse,
// touches, the window's size), the gamepads and the autopilot, each named as the source it came
// from. A normal run applies what comes in; a recorded run also writes it down with its frame; a
// replay shuts the door to the live devices and applies the recording's events instead, each at the
// point of the frame its source entered at.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/app/replay_file.h"
#include "engine/core/service.h"

namespace engine {

class ReplayRecorder;

class InputFeed final : public Service<InputFeed> {
 public:
  static constexpr const char* kPlatform = "platform";

  InputFeed() = default;
  InputFeed(const InputFeed&) = delete;
  InputFeed& operator=(const InputFeed&) = delete;

  /// Every event goes in here. Without an installed feed (a test building its own world) it is
  /// applied at once, as a feed in a normal run would.
  static void Send(const char* source, ReplayEvent event);
  /// Applies one event to the input system, the interface's pointers, the clock's quit.
  /// A "note" is not input: it goes to the note listener, for what a source reported as it played.
  void Apply(const ReplayEvent& event);

  /// From now on events are also written to `recorder` (may be null to stop).
  void RecordTo(ReplayRecorder* recorder) { recorder_ = recorder; }
  /// A replay: live events are dropped; only Apply (from the recording) reaches the game.
  void CloseToLiveInput() { live_ = false; }
  bool live() const { return live_; }
  /// Replayed notes go here, by name and values.
  void SetNoteListener(std::function<void(const std::string&, const std::vector<std::string>&)> listener) {
    noteListener_ = std::move(listener);
  }

  // Shorthands for the sources.
  static ReplayEvent Key(std::string name, bool down);
  static ReplayEvent Pointer(const char* kind, int id, float x, float y);
  static ReplayEvent Note(std::string name, std::vector<std::string> args);

 private:
  static void ApplyLive(const ReplayEvent& event, const std::function<void(const std::string&, const std::vector<std::string>&)>* notes);
  ReplayRecorder* recorder_ = nullptr;
  bool live_ = true;
  std::function<void(const std::string&, const std::vector<std::string>&)> noteListener_;
  Scope installed_{*this};
};

}  // namespace engine
