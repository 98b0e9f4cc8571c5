#include "engine/app/replay_recorder.h"

#include "engine/core/runtime.h"

namespace engine {

ReplayRecorder::ReplayRecorder(const std::string& path, const ReplayFile& start)
    : out_(path, std::ios::binary | std::ios::trunc) {
  out_ << start.HeaderLine() << '\n';
}

std::int64_t ReplayRecorder::CurrentFrame() {
  Runtime* runtime = Runtime::Get();
  return runtime != nullptr ? std::int64_t(runtime->time().frameCount) : 0;
}

void ReplayRecorder::Step(std::int64_t frame, double dt) {
  if (finished_ || (stepped_ && dt == lastStep_)) return;
  out_ << ReplayFile::StepLine({frame, dt}) << '\n';
  stepped_ = true;
  lastStep_ = dt;
}

void ReplayRecorder::Event(const ReplayEvent& event) {
  if (finished_) return;
  ReplayEvent at = event;
  // Whatever comes before the first frame (a scene's start) is played on the first.
  at.frame = std::max<std::int64_t>(CurrentFrame(), 1);
  out_ << ReplayFile::EventLine(at) << '\n';
}

void ReplayRecorder::Completion(const std::string& service) {
  if (finished_) return;
  out_ << ReplayFile::CompletionLine({std::max<std::int64_t>(CurrentFrame(), 1), service}) << '\n';
}

void ReplayRecorder::Finish(std::int64_t frame) {
  if (finished_) return;
  finished_ = true;
  out_ << ReplayFile::EndLine(frame) << '\n';
  out_.flush();
}

}  // namespace engine
