// The social SDK as game code sees it: initialise it once, ask whether it is, and tell it the app was
// activated (the garage does so at every load). LocalSocial writes the activation into the analytics
// file; RecordingSocial counts calls for tests.
#pragma once

#include <functional>

#include "engine/core/service.h"

namespace sdk {

/// Game code reaches the program's service through Social::Get() (null when none is installed); the
/// program installs it with a Service<Social>::Scope for its run, tests their recorder.
class Social : public engine::Service<Social> {
 public:
  using InitCompletion = std::function<void()>;

  virtual ~Social() = default;

  /// `completion` runs on the main thread once the SDK is initialised (it has no other outcome).
  virtual void Init(InitCompletion completion) = 0;
  virtual bool IsInitialized() const = 0;
  /// Reports one activation of the app. Before initialisation the SDK cannot, and drops it.
  virtual void ActivateApp() = 0;
};

}  // namespace sdk
