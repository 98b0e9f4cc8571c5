// ReplayRecorder: writes a run down as it is played (see ReplayFile): the header at the start, then
// each frame's time step when it changes, the input events and the service completions with their
// frame, and the end line when the run stops. A run that never reaches its end leaves a file
// without one, which a replay refuses.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/app/replay_file.h"

namespace engine {

class ReplayRecorder {
 public:
  /// Opens `path` and writes the header of `start` (its seed, content hash, scene and options).
  ReplayRecorder(const std::string& path, const ReplayFile& start);
  bool good() const { return static_cast<bool>(out_); }

  /// The step `frame` is played with, written when it differs from the frame before's.
  void Step(std::int64_t frame, double dt);
  /// An event entered during the current frame.
  void Event(const ReplayEvent& event);
  void Completion(const std::string& service);
  /// Writes the end line: the run stopped after `frame` frames.
  void Finish(std::int64_t frame);

 private:
  static std::int64_t CurrentFrame();
  std::ofstream out_;
  bool finished_ = false;  // what comes after the end (the world taken down) is no part of the run
  bool stepped_ = false;
  double lastStep_ = 0.0;
};

}  // namespace engine
