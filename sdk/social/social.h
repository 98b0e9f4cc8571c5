// The social SDK as game code sees it: initialise it once, ask whether it is, and tell it the app was
// activated (the garage does so at every load). LocalSocial writes the activation into the analytics
// file; RecordingSocial counts calls for tests.
#pragma once

#include <functional>

namespace sdk {

class Social {
 public:
  using InitCompletion = std::function<void()>;

  /// The service the program started, or null (a test that starts none, a stripped-down tool).
  static Social* Get() { return current_; }
  static void SetCurrent(Social* service) { current_ = service; }

  virtual ~Social() = default;

  /// `completion` runs on the main thread once the SDK is initialised (it has no other outcome).
  virtual void Init(InitCompletion completion) = 0;
  virtual bool IsInitialized() const = 0;
  /// Reports one activation of the app. Before initialisation the SDK cannot, and drops it.
  virtual void ActivateApp() = 0;

 private:
  static inline Social* current_ = nullptr;
};

}  // namespace sdk
