/*
 * Keeps callbacks until Finish has stored the outcome, then runs them in the order they were
 * added.
 */
#include "engine/core/async_operation.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
  if (done_) {
    callback(*this);
  } else {
    completed_.push_back(std::move(callback));
  }
}

void AsyncOperation::Finish(std::string error) {
  error_ = std::move(error);
  progress_ = 1.0f;
  // Set before the callbacks run, so one that registers another has it called at once instead of
  // queued.
  done_ = true;
  auto callbacks = std::move(completed_);
  completed_.clear();
  for (auto& callback : callbacks) callback(*this);
}

}  // namespace engine
