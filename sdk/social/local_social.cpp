/*
 * Posts initialisation to the dispatcher and turns activations into analytics events, with a
 * shared State telling the posted task whether its owner still exists.
 */
#include "sdk/social/local_social.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/main_thread_dispatcher.h"
#include "sdk/analytics/analytics.h"
#include "sdk/pages/service_completions.h"

namespace sdk {

LocalSocial::LocalSocial(Analytics& analytics, engine::MainThreadDispatcher& dispatcher)
    : analytics_(analytics), dispatcher_(dispatcher), state_(std::make_shared<State>()) {}

LocalSocial::~LocalSocial() { state_->alive = false; }

void LocalSocial::Init(InitCompletion completion) {
  dispatcher_.Post([state = state_, completion = std::move(completion)] {
    // The task captures the State and not this object, so when run after destruction it stops here
    // and drops the completion uncalled.
    if (!state->alive) return;
    ServiceCompletions::Delivered("social");
    // Set before the completion runs, so the completion can call ActivateApp() itself without
    // losing the event.
    state->initialized = true;
    if (completion) completion();
  });
}

void LocalSocial::ActivateApp() {
  if (!state_->initialized) {
    if (!warnedEarlyActivation_) {
      warnedEarlyActivation_ = true;
      engine::Log::Warn("social: the app activation was reported before initialisation and is dropped");
    }
    return;
  }
  analytics_.LogEvent(kActivateAppEvent);
}

}  // namespace sdk
