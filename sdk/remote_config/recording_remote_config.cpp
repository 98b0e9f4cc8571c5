/*
 * Moves values through three steps: a successful fetch copies the prepared set to the pending one,
 * activation copies that to the active one, and reads try active, then defaults.
 */
#include "sdk/remote_config/recording_remote_config.h"

#include "engine/core/main_thread_dispatcher.h"

namespace sdk {

RecordingRemoteConfig::RecordingRemoteConfig(engine::MainThreadDispatcher& dispatcher) : dispatcher_(dispatcher) {}

void RecordingRemoteConfig::SetDefaults(const Values& defaults) {
  defaults_ = defaults;
  ++setDefaultsCalls_;
}

void RecordingRemoteConfig::CheckAndFixDependenciesAsync(DependencyContinuation continuation) {
  ++dependencyChecks_;
  if (continuation) continuation(dependencyStatus_);
}

void RecordingRemoteConfig::FetchAsync(double cacheExpirationSeconds, FetchCompletion completion) {
  fetchExpiries_.push_back(cacheExpirationSeconds);
  FetchResult result;
  // The outcome is fixed here, at the call, so changing the remote values or the error text before
  // the next drain does not alter a queued completion.
  if (fetchError_.empty()) {
    result.succeeded = true;
    fetched_ = remote_;
    fetchedPending_ = true;
  } else {
    result.error = fetchError_;
  }
  dispatcher_.Post([completion = std::move(completion), result = std::move(result)] {
    if (completion) completion(result);
  });
}

bool RecordingRemoteConfig::Activate() {
  ++activations_;
  // A second activation with no successful fetch in between stops here and reports no change.
  if (!fetchedPending_) return false;
  fetchedPending_ = false;
  // Equality ignores the source, so fetching the same values again gives false.
  const bool changed = active_ != fetched_;
  active_ = fetched_;
  return changed;
}

RemoteConfigValue RecordingRemoteConfig::GetValue(std::string_view key) const {
  if (auto at = active_.find(key); at != active_.end()) return at->second.WithSource(RemoteConfigValue::Source::kRemote);
  if (auto at = defaults_.find(key); at != defaults_.end()) return at->second.WithSource(RemoteConfigValue::Source::kDefault);
  return RemoteConfigValue();
}

}  // namespace sdk
