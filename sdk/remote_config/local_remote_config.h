// The remote configuration on this machine: values come from a JSON file of one object, key to number,
// flag or text, e.g. {"InterstitialADSCounter": 5}. The app passes <data dir>/remote_config.json or the
// file given with --remote-config. A missing or broken file is a failed fetch, never a half-read one.
// Work happens on one worker thread of its own, which the destructor stops and joins; a completion still
// queued on the dispatcher when this object dies is dropped, not run. The game settles completions on
// its clock (SettleOnGameTime): each lands a fixed time after its call, whenever the worker got done.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "sdk/remote_config/remote_config.h"

namespace engine {
class MainThreadDispatcher;
}

namespace sdk {

class LocalRemoteConfig final : public RemoteConfig {
 public:
  /// A file bigger than this is refused as broken: a configuration is a handful of keys.
  static constexpr std::size_t kMostFileBytes = 1024 * 1024;
  /// Seconds on the engine's clock, for the cache expiry. Read only on the thread that calls FetchAsync.
  using Clock = std::function<double()>;

  /// `dataDir` is what the dependency check makes sure of. The dispatcher must outlive this object.
  LocalRemoteConfig(std::filesystem::path sourceFile, std::filesystem::path dataDir,
                    engine::MainThreadDispatcher& dispatcher, Clock clock);
  ~LocalRemoteConfig() override;
  LocalRemoteConfig(const LocalRemoteConfig&) = delete;
  LocalRemoteConfig& operator=(const LocalRemoteConfig&) = delete;

  void SetDefaults(const Values& defaults) override;
  void CheckAndFixDependenciesAsync(DependencyContinuation continuation) override;
  void FetchAsync(double cacheExpirationSeconds, FetchCompletion completion) override;
  bool Activate() override;
  RemoteConfigValue GetValue(std::string_view key) const override;

  /// From now on each completion is handed over at the first drain at which the clock has moved on by
  /// `latencySeconds` since the call, however soon or late the worker finished (the main thread then
  /// waits for it): a seeded run sees its fetch and its dependency check land on the same frames each
  /// time. The dependency check's continuation still runs on the worker, while the main thread waits.
  void SettleOnGameTime(double latencySeconds);

  /// Blocks until the worker has finished everything asked of it so far (fetch completions are then on
  /// the dispatcher), or the timeout passes; false on timeout. For shutdown, tools and tests.
  bool WaitUntilIdle(std::chrono::milliseconds timeout);
  const std::filesystem::path& sourceFile() const { return sourceFile_; }

  enum class ReadStatus { kRead, kMissing, kBroken };
  /// Reads and checks a configuration file: every value, or none and `error` naming the file and what
  /// is wrong. Public for the tools that check a file before it ships.
  static ReadStatus ReadFile(const std::filesystem::path& file, Values& values, std::string& error);
  /// The checks of ReadFile on text already read; `name` is what `error` calls it. kRead or kBroken.
  static ReadStatus ParseText(std::string_view text, const std::string& name, Values& values, std::string& error);

 private:
  struct Settling;
  void Enqueue(std::function<void()> task);
  void RunWorker();
  int CheckDependencies() const;
  FetchResult Fetch(double now, double cacheExpirationSeconds);
  /// Runs `deliver` on the main thread at the first drain `seconds` after now on the clock.
  void DeliverAfter(double seconds, std::function<void()> deliver);

  std::filesystem::path sourceFile_;
  std::filesystem::path dataDir_;
  engine::MainThreadDispatcher& dispatcher_;
  Clock clock_;
  std::optional<double> settleLatency_;
  /// Shared with completions on the dispatcher: false once this object is gone.
  std::shared_ptr<std::atomic<bool>> alive_;

  mutable std::mutex mutex_;
  Values defaults_;
  Values active_;
  Values fetched_;
  bool fetchedPending_ = false;
  std::optional<double> lastSuccessfulFetch_;

  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> tasks_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace sdk
