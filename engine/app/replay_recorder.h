// ReplayRecorder: writes a run down as it is played (see ReplayFile): the header once the run's
// starting files are known, then each frame's time step when it changes, the input events and the
// service completions with their frame, a mark as each frame is played through, and the end line
// when the run stops. Every line reaches the file as it is written, so a run that is killed or
// crashes leaves a recording of every frame up to the one it died in.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/app/replay_file.h"

namespace engine {

class ReplayRecorder {
 public:
  /// Opens `path`; nothing is written before Begin.
  explicit ReplayRecorder(const std::string& path);
  bool good() const { return static_cast<bool>(out_); }

  /// Writes the header of `start` (its seed, content hash, scene, options and starting files), and
  /// whatever was entered before it.
  void Begin(const ReplayFile& start);
  /// The step `frame` is played with, written when it differs from the frame before's.
  void Step(std::int64_t frame, double dt);
  /// An event entered during the current frame.
  void Event(const ReplayEvent& event);
  void Completion(const std::string& service);
  /// Frame `frame` has been played through.
  void Played(std::int64_t frame);
  /// Writes the end line: the run stopped after `frame` frames.
  void Finish(std::int64_t frame);

 private:
  static std::int64_t CurrentFrame();
  void Write(const std::string& line);
  std::ofstream out_;
  bool begun_ = false;
  std::string early_;      // lines entered before the header, written just after it
  bool finished_ = false;  // what comes after the end (the world taken down) is no part of the run
  bool stepped_ = false;
  double lastStep_ = 0.0;
};

}  // namespace engine
