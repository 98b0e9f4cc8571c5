/*
 * Counts calls as they arrive, while the flag that sorts activations into counted and dropped
 * changes only when the dispatcher runs the posted task.
 */
#include "sdk/social/recording_social.h"

#include <utility>

#include "engine/core/main_thread_dispatcher.h"

namespace sdk {

RecordingSocial::RecordingSocial(engine::MainThreadDispatcher& dispatcher)
    : dispatcher_(dispatcher), state_(std::make_shared<State>()) {}

RecordingSocial::~RecordingSocial() { state_->alive = false; }

void RecordingSocial::Init(InitCompletion completion) {
  // Counted at the call, so it rises even if the task never runs.
  ++initCalls_;
  dispatcher_.Post([state = state_, completion = std::move(completion)] {
    if (!state->alive) return;
    state->initialized = true;
    if (completion) completion();
  });
}

void RecordingSocial::ActivateApp() {
  if (state_->initialized) {
    ++activations_;
  } else {
    ++droppedActivations_;
  }
}

}  // namespace sdk
