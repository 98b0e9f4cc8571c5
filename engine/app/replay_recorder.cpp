#include "engine/app/replay_recorder.h"

#include "engine/core/runtime.h"

namespace engine {

ReplayRecorder::ReplayRecorder(const std::string& path) : out_(path, std::ios::binary | std::ios::trunc) {}

void ReplayRecorder::Begin(const ReplayFile& start) {
  if (begun_) return;
  begun_ = true;
  out_ << start.HeaderLine() << '\n' << early_;
  early_.clear();
  out_.flush();
}

void ReplayRecorder::Write(const std::string& line) {
  if (!begun_) {
    early_ += line + '\n';
    return;
  }
  // On the disk at once: a run killed in the next frame still leaves this one.
  out_ << line << '\n';
  out_.flush();
}

std::int64_t ReplayRecorder::CurrentFrame() {
  Runtime* runtime = Runtime::Get();
  return runtime != nullptr ? std::int64_t(runtime->time().frameCount) : 0;
}

void ReplayRecorder::Step(std::int64_t frame, double dt) {
  if (finished_ || (stepped_ && dt == lastStep_)) return;
  Write(ReplayFile::StepLine({frame, dt}));
  stepped_ = true;
  lastStep_ = dt;
}

void ReplayRecorder::Event(const ReplayEvent& event) {
  if (finished_) return;
  ReplayEvent at = event;
  // Whatever comes before the first frame (a scene's start) is played on the first.
  at.frame = std::max<std::int64_t>(CurrentFrame(), 1);
  Write(ReplayFile::EventLine(at));
}

void ReplayRecorder::Completion(const std::string& service) {
  if (finished_) return;
  Write(ReplayFile::CompletionLine({std::max<std::int64_t>(CurrentFrame(), 1), service}));
}

void ReplayRecorder::Played(std::int64_t frame) {
  if (finished_) return;
  Write(ReplayFile::DoneLine(frame));
}

void ReplayRecorder::Finish(std::int64_t frame) {
  if (finished_) return;
  Write(ReplayFile::EndLine(frame));
  finished_ = true;
}

}  // namespace engine
