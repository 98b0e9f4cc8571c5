// Remote configuration for game tests: remembers what the game asked (defaults, dependency checks,
// fetches with their expiry, activations) and answers as the test set it up. The dependency check's
// continuation runs at once on the calling thread; fetch completions go through the dispatcher, as the
// real service's do, and run at its next Drain().
#pragma once

#include <string>
#include <vector>

#include "sdk/remote_config/remote_config.h"

namespace engine {
class MainThreadDispatcher;
}

namespace sdk {

class RecordingRemoteConfig final : public RemoteConfig {
 public:
  explicit RecordingRemoteConfig(engine::MainThreadDispatcher& dispatcher);

  void SetDefaults(const Values& defaults) override;
  void CheckAndFixDependenciesAsync(DependencyContinuation continuation) override;
  void FetchAsync(double cacheExpirationSeconds, FetchCompletion completion) override;
  bool Activate() override;
  RemoteConfigValue GetValue(std::string_view key) const override;

  // How the service answers.
  void SetDependencyStatus(int status) { dependencyStatus_ = status; }
  /// What each later successful fetch delivers.
  void SetRemoteValues(Values values) { remote_ = std::move(values); }
  /// Later fetches fail with this error text; an empty text makes them succeed again.
  void FailFetches(std::string error) { fetchError_ = std::move(error); }

  // What the game asked.
  int setDefaultsCalls() const { return setDefaultsCalls_; }
  const Values& defaults() const { return defaults_; }
  int dependencyChecks() const { return dependencyChecks_; }
  /// The cache expiry of every fetch, in order.
  const std::vector<double>& fetchExpiries() const { return fetchExpiries_; }
  int activations() const { return activations_; }

 private:
  engine::MainThreadDispatcher& dispatcher_;
  Values defaults_;
  Values remote_;
  Values fetched_;
  Values active_;
  bool fetchedPending_ = false;
  int dependencyStatus_ = kDependenciesAvailable;
  std::string fetchError_;
  int setDefaultsCalls_ = 0;
  int dependencyChecks_ = 0;
  std::vector<double> fetchExpiries_;
  int activations_ = 0;
};

}  // namespace sdk
