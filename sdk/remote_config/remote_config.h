// The remote configuration as game code sees it: defaults registered before anything is fetched, the
// service's dependency check, an asynchronous fetch with a cache expiry, activation of what was fetched,
// and values read by key. LocalRemoteConfig reads a JSON file on this machine; RecordingRemoteConfig
// answers as a test tells it to.
//
// Threads: the fetch completion reaches the game on the main thread, through the engine's dispatcher.
// The dependency check's continuation is the one exception: it runs on whichever thread finished the
// check, so it must only flip thread-safe switches (the analytics and crash-report collection).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/service.h"
#include "sdk/remote_config/remote_config_value.h"

namespace sdk {

/// Game code reaches the program's service through RemoteConfig::Get() (null when none is installed); the
/// program installs it with a Service<RemoteConfig>::Scope for its run, tests their recorder.
class RemoteConfig : public engine::Service<RemoteConfig> {
 public:
  using Values = std::map<std::string, RemoteConfigValue, std::less<>>;

  /// Status of the dependency check: 0 when everything the service needs is there.
  static constexpr int kDependenciesAvailable = 0;
  /// The data directory the services write into is missing and cannot be made, or cannot be written.
  static constexpr int kDataDirectoryUnavailable = 1;
  using DependencyContinuation = std::function<void(int status)>;

  struct FetchResult {
    bool succeeded = false;
    /// Served from the values of an earlier fetch that had not yet expired; nothing was read.
    bool fromCache = false;
    /// What went wrong, naming the source; empty on success.
    std::string error;
  };
  using FetchCompletion = std::function<void(const FetchResult&)>;

  virtual ~RemoteConfig() = default;

  /// Replaces the defaults: the values a key reads when the active set does not hold it.
  virtual void SetDefaults(const Values& defaults) = 0;
  /// Checks (and where it can, fixes) what the service needs, then calls `continuation` with the status
  /// on the checking thread, not the main thread.
  virtual void CheckAndFixDependenciesAsync(DependencyContinuation continuation) = 0;
  /// Fetches the remote values. Within `cacheExpirationSeconds` of the last successful fetch the earlier
  /// values are served again; 0 always fetches afresh. `completion` runs on the main thread. Fetched
  /// values take effect only when activated.
  virtual void FetchAsync(double cacheExpirationSeconds, FetchCompletion completion) = 0;
  /// Makes the last fetched values the active ones, as a whole; true when the active values changed.
  /// With nothing fetched since the last activation (say, after a failed fetch), nothing changes.
  virtual bool Activate() = 0;
  /// The active value, else the default, else 0 from the static source.
  virtual RemoteConfigValue GetValue(std::string_view key) const = 0;
};

}  // namespace sdk
