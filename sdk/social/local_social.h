// The social SDK on this machine: initialisation completes through the dispatcher at its next drain, and
// each activation is one analytics event of its own name, written to the same file as the game's events.
// Main thread only. The dispatcher and the analytics must outlive it.
#pragma once

#include <memory>
#include <string_view>

#include "sdk/social/social.h"

namespace engine {
class MainThreadDispatcher;
}

namespace sdk {

class Analytics;

class LocalSocial final : public Social {
 public:
  static constexpr std::string_view kActivateAppEvent = "fb_mobile_activate_app";

  LocalSocial(Analytics& analytics, engine::MainThreadDispatcher& dispatcher);
  ~LocalSocial() override;
  LocalSocial(const LocalSocial&) = delete;
  LocalSocial& operator=(const LocalSocial&) = delete;

  void Init(InitCompletion completion) override;
  bool IsInitialized() const override { return state_->initialized; }
  void ActivateApp() override;

 private:
  /// Outlives this object while completions wait on the dispatcher, which then find it gone.
  struct State {
    bool alive = true;
    bool initialized = false;
  };

  Analytics& analytics_;
  engine::MainThreadDispatcher& dispatcher_;
  std::shared_ptr<State> state_;
  bool warnedEarlyActivation_ = false;
};

}  // namespace sdk
