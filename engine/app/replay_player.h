// ReplayPlayer: plays a recording back. It gives each frame its recorded time step, feeds each
// source's events through the input feed at the point of the frame that source entered at (a slot
// per source, placed among the frame's subsystems where the source itself would stand), and checks
// that every outside-service completion arrives on the frame it did when recorded: the first one
// that does not is reported as the frame where the replay left the recorded run.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/app/replay_file.h"
#include "engine/core/subsystem.h"

namespace engine {

class InputFeed;

class ReplayPlayer {
 public:
  ReplayPlayer(ReplayFile file, InputFeed& feed);
  ~ReplayPlayer();
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  const ReplayFile& file() const { return file_; }
  /// The subsystem that feeds `source`'s events in its frame's FrameStart; made on first asking.
  Subsystem& Slot(const std::string& source);
  /// Whether `frame` (from 1) is past the recorded run's end.
  bool Done(std::int64_t frame) const { return frame > file_.endFrame; }
  double StepOf(std::int64_t frame) const { return file_.StepOf(frame); }

  /// A service completion delivered now, on `frame`.
  void Completion(std::int64_t frame, const std::string& service);
  /// At the end: empty when the replay kept to the recording, else where it first left it.
  std::string Divergence() const;

 private:
  class SourceSlot;
  ReplayFile file_;
  InputFeed& feed_;
  std::map<std::string, std::unique_ptr<SourceSlot>> slots_;
  std::size_t completions_ = 0;
  std::string divergence_;
};

}  // namespace engine
