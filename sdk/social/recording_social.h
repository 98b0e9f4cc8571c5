// The social SDK for game tests: counts initialisations and activations. Initialisation completes
// through the dispatcher at its next drain, as the real SDK's does; activations before it are counted
// apart, because the real SDK would drop them.
#pragma once

#include <memory>

#include "sdk/social/social.h"

namespace engine {
class MainThreadDispatcher;
}

namespace sdk {

class RecordingSocial final : public Social {
 public:
  explicit RecordingSocial(engine::MainThreadDispatcher& dispatcher);
  ~RecordingSocial() override;
  RecordingSocial(const RecordingSocial&) = delete;
  RecordingSocial& operator=(const RecordingSocial&) = delete;

  void Init(InitCompletion completion) override;
  bool IsInitialized() const override { return state_->initialized; }
  void ActivateApp() override;

  int initCalls() const { return initCalls_; }
  /// Activations reported while initialised.
  int activations() const { return activations_; }
  /// Activations reported too early, which the SDK drops.
  int droppedActivations() const { return droppedActivations_; }

 private:
  struct State {
    bool alive = true;
    bool initialized = false;
  };

  engine::MainThreadDispatcher& dispatcher_;
  std::shared_ptr<State> state_;
  int initCalls_ = 0;
  int activations_ = 0;
  int droppedActivations_ = 0;
};

}  // namespace sdk
