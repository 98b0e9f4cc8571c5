/*
 * Serves configuration values from a local JSON file through one worker thread, started with the
 * first task. A fetch parses the file into fetched_, Activate copies that into active_, and
 * GetValue looks in active_ before defaults_. mutex_ guards these maps, the task queue and the
 * worker's flags. By default a fetch result is posted to the main thread as soon as the worker has
 * it. After SettleOnGameTime, DeliverAfter polls the clock instead and the main thread waits for
 * the worker at the due frame, so the delivery frame does not depend on the worker's speed.
 */
#include "sdk/remote_config/local_remote_config.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/bounded_file.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_dispatcher.h"
#include "sdk/pages/service_completions.h"

namespace sdk {
namespace {

using Json = nlohmann::json;

// A key from the file, quoted and escaped, so that no byte of it can break the log line it is shown in.
std::string Quoted(const std::string& key) { return Json(key).dump(-1, ' ', true, Json::error_handler_t::replace); }

// Numbers, flags and texts are values; null, lists and objects make the whole file broken.
bool ToValue(const Json& json, RemoteConfigValue& out) {
  switch (json.type()) {
    case Json::value_t::number_integer: out = json.get<std::int64_t>(); return true;
    // The parser gives non-negative integers this type, so a plain 5 arrives here. Up to
    // 9223372036854775807 it stays an integer; anything larger becomes a double and may lose its
    // low digits.
    case Json::value_t::number_unsigned: {
      const auto number = json.get<std::uint64_t>();
      if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        out = static_cast<std::int64_t>(number);
      } else {
        out = static_cast<double>(number);
      }
      return true;
    }
    case Json::value_t::number_float: out = json.get<double>(); return true;
    case Json::value_t::boolean: out = json.get<bool>(); return true;
    case Json::value_t::string: out = json.get<std::string>(); return true;
    default: return false;
  }
}

// Callbacks never throw into the worker, which would end the process.
template <class F> void RunCallback(const char* what, F&& callback) {
  try {
    callback();
  } catch (const std::exception& e) {
    engine::Log::Error("remote config: the {} threw: {}", what, e.what());
  } catch (...) {
    engine::Log::Error("remote config: the {} threw", what);
  }
}

}  // namespace

LocalRemoteConfig::LocalRemoteConfig(std::filesystem::path sourceFile, std::filesystem::path dataDir,
                                     engine::MainThreadDispatcher& dispatcher, Clock clock)
    : sourceFile_(std::move(sourceFile)),
      dataDir_(std::move(dataDir)),
      dispatcher_(dispatcher),
      clock_(std::move(clock)),
      alive_(std::make_shared<std::atomic<bool>>(true)) {}

LocalRemoteConfig::~LocalRemoteConfig() {
  // Cleared first, so that deliveries still queued in the dispatcher return without touching this
  // object.
  alive_->store(false);
  {
    // Set under the mutex, or the worker could miss the wake-up between testing its condition and
    // going to sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // A task already running uses this object, so it must end before the members go.
  if (worker_.joinable()) worker_.join();
  // Work never started is dropped: its continuation will not run.
  tasks_.clear();
}

void LocalRemoteConfig::SetDefaults(const Values& defaults) {
  std::lock_guard lock(mutex_);
  defaults_ = defaults;
}

// One piece of work of the worker that the main thread collects at a fixed moment.
struct LocalRemoteConfig::Settling {
  std::mutex mutex;
  std::condition_variable changed;
  bool done = false;
  int status = 0;
  FetchResult result;

  // Write status or result before calling this: the mutex is what makes them visible to the thread
  // that returns from Wait.
  void Finish() {
    {
      std::lock_guard lock(mutex);
      done = true;
    }
    changed.notify_all();
  }
  void Wait() {
    std::unique_lock lock(mutex);
    // The five seconds only pace the warning; the wait itself has no limit.
    while (!changed.wait_for(lock, std::chrono::seconds(5), [this] { return done; }))
      engine::Log::Warn("remote config: the main thread still waits for the service's worker");
  }
};

void LocalRemoteConfig::SettleOnGameTime(double latencySeconds) {
  // Negative, infinite and NaN latencies become 0. Even 0 switches settling on, because the
  // callers test whether a value is held, not how large it is.
  settleLatency_ = std::isfinite(latencySeconds) ? std::max(0.0, latencySeconds) : 0.0;
}

int LocalRemoteConfig::CheckDependencies() const {
  // Analytics and crash reports write into the data directory; the service needs nothing else here.
  std::error_code ec;
  // The directory is created if needed, then ec is tested; the access check catches one that
  // exists but is read-only.
  if (dataDir_.empty() || (std::filesystem::create_directories(dataDir_, ec), ec) ||
      ::access(dataDir_.c_str(), W_OK) != 0) {
    engine::Log::Warn("remote config: the data directory {} cannot be written", dataDir_.string());
    return kDataDirectoryUnavailable;
  }
  return kDependenciesAvailable;
}

void LocalRemoteConfig::CheckAndFixDependenciesAsync(DependencyContinuation continuation) {
  if (!settleLatency_) {
    Enqueue([this, continuation = std::move(continuation)] {
      const int status = CheckDependencies();
      if (continuation) RunCallback("dependency-check continuation", [&] { continuation(status); });
    });
    return;
  }
  auto checked = std::make_shared<Settling>();
  // The check starts at once on the worker; only the handing over of its status waits for the due
  // frame.
  Enqueue([this, checked] {
    checked->status = CheckDependencies();
    checked->Finish();
  });
  DeliverAfter(*settleLatency_, [this, checked, continuation = std::move(continuation)] {
    checked->Wait();
    if (!continuation) return;
    // Still on the worker, as the service's contract has it, but at this frame: the main thread
    // waits until the continuation has run.
    auto continued = std::make_shared<Settling>();
    const int status = checked->status;
    Enqueue([continued, continuation, status] {
      RunCallback("dependency-check continuation", [&] { continuation(status); });
      continued->Finish();
    });
    // The continuation must not wait for the main thread, which is blocked here until it returns.
    continued->Wait();
  });
}

void LocalRemoteConfig::FetchAsync(double cacheExpirationSeconds, FetchCompletion completion) {
  // Read on the calling thread, so the cache's age is measured at the request and not when the
  // worker gets to it. Without a clock the time is 0 throughout.
  const double now = clock_ ? clock_() : 0.0;
  if (!settleLatency_) {
    Enqueue([this, now, cacheExpirationSeconds, completion = std::move(completion)]() mutable {
      FetchResult result = Fetch(now, cacheExpirationSeconds);
      // The copied alive pointer keeps the flag readable after this object is gone.
      dispatcher_.Post([alive = alive_, completion = std::move(completion), result = std::move(result)] {
        if (!alive->load() || !completion) return;
        ServiceCompletions::Delivered("remoteConfig");
        completion(result);
      });
    });
    return;
  }
  auto fetched = std::make_shared<Settling>();
  Enqueue([this, fetched, now, cacheExpirationSeconds] {
    fetched->result = Fetch(now, cacheExpirationSeconds);
    fetched->Finish();
  });
  DeliverAfter(*settleLatency_, [fetched, completion = std::move(completion)] {
    fetched->Wait();
    if (completion) completion(fetched->result);
  });
}

void LocalRemoteConfig::DeliverAfter(double seconds, std::function<void()> deliver) {
  // Asked at 10.0 with 0.5 seconds, the result is due at 10.5; a clock of 10.4999995 already
  // counts, thanks to the slack.
  const double due = (clock_ ? clock_() : 0.0) + seconds;
  // Clock sums of 1/60 s land a hair either side of round numbers.
  constexpr double kSlack = 1e-6;
  // The step refers to itself only weakly, since a shared pointer would form a cycle and never be
  // freed. The queued closure owns it, so the lock below succeeds while the step runs.
  auto step = std::make_shared<std::function<void()>>();
  *step = [this, alive = alive_, due, deliver = std::move(deliver), weak = std::weak_ptr<std::function<void()>>(step)] {
    if (!alive->load()) return;
    if ((clock_ ? clock_() : 0.0) + kSlack < due) {
      // Posted from a drain, it waits for the next frame's.
      if (auto again = weak.lock()) dispatcher_.Post([again] { (*again)(); });
      return;
    }
    ServiceCompletions::Delivered("remoteConfig");
    deliver();
  };
  dispatcher_.Post([step] { (*step)(); });
}

LocalRemoteConfig::FetchResult LocalRemoteConfig::Fetch(double now, double cacheExpirationSeconds) {
  FetchResult result;
  {
    std::lock_guard lock(mutex_);
    // A clock that went back (a new run of the engine) means the cache cannot be trusted to be fresh.
    const bool fresh = lastSuccessfulFetch_.has_value() && now >= *lastSuccessfulFetch_ &&
                       now - *lastSuccessfulFetch_ < cacheExpirationSeconds;
    // With a fetch at 100 and an expiration of 60, a request at 159 is answered from the cache and
    // one at 160 reads the file; an expiration of 0 always reads. A hit marks fetched_ pending
    // again, so Activate can apply it once more.
    if (fresh) {
      fetchedPending_ = true;
      result.succeeded = true;
      result.fromCache = true;
    }
  }
  if (!result.fromCache) {
    Values values;
    // Read without the lock, so GetValue is not held up by the disk. A failure leaves the earlier
    // fetched_ and its time untouched.
    const ReadStatus status = ReadFile(sourceFile_, values, result.error);
    if (status == ReadStatus::kRead) {
      std::lock_guard lock(mutex_);
      fetched_ = std::move(values);
      fetchedPending_ = true;
      lastSuccessfulFetch_ = now;
      result.succeeded = true;
    } else if (status == ReadStatus::kMissing) {
      // No file is the offline case of the real service: the defaults hold, nothing is wrong.
      engine::Log::Info("remote config: {}; the defaults stay", result.error);
    } else {
      engine::Log::Warn("remote config: {}; nothing of it is used", result.error);
    }
  }
  return result;
}

bool LocalRemoteConfig::Activate() {
  std::lock_guard lock(mutex_);
  if (!fetchedPending_) return false;
  fetchedPending_ = false;
  const bool changed = active_ != fetched_;
  // Copied, not moved: a later cache hit activates the same fetched_ again.
  active_ = fetched_;
  return changed;
}

RemoteConfigValue LocalRemoteConfig::GetValue(std::string_view key) const {
  std::lock_guard lock(mutex_);
  if (auto at = active_.find(key); at != active_.end()) return at->second.WithSource(RemoteConfigValue::Source::kRemote);
  if (auto at = defaults_.find(key); at != defaults_.end()) return at->second.WithSource(RemoteConfigValue::Source::kDefault);
  // A key found in neither map yields a default-constructed value, not an error.
  return RemoteConfigValue();
}

bool LocalRemoteConfig::WaitUntilIdle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough, as a task may still be running. Callbacks already posted to the
  // dispatcher are not waited for. Returns false on timeout.
  return idle_.wait_for(lock, timeout, [this] { return tasks_.empty() && !busy_; });
}

LocalRemoteConfig::ReadStatus LocalRemoteConfig::ReadFile(const std::filesystem::path& file, Values& values,
                                                          std::string& error) {
  values.clear();
  const std::string name = file.string();
  std::string text;
  std::string problem;
  switch (engine::BoundedFile::Read(file, kMostFileBytes, text, problem)) {
    case engine::BoundedFile::ReadStatus::kRead: break;
    case engine::BoundedFile::ReadStatus::kMissing:
      error = fmt::format("no configuration file {}", name);
      return ReadStatus::kMissing;
    case engine::BoundedFile::ReadStatus::kFailed:
      error = problem;
      return ReadStatus::kBroken;
  }
  return ParseText(text, name, values, error);
}

LocalRemoteConfig::ReadStatus LocalRemoteConfig::ParseText(std::string_view text, const std::string& name,
                                                           Values& values, std::string& error) {
  // Values are gathered in a local map and moved out at the end, so one bad entry leaves the
  // caller with an empty map, never half a file.
  values.clear();
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::exception& e) {  // a cut-off file, or a number beyond double
    error = fmt::format("{} is not JSON: {}", name, e.what());
    return ReadStatus::kBroken;
  }
  if (!root.is_object()) {
    error = fmt::format("{} holds {} where an object of keys to values belongs", name, root.type_name());
    return ReadStatus::kBroken;
  }
  Values read;
  for (const auto& [key, json] : root.items()) {
    RemoteConfigValue value;
    if (!ToValue(json, value)) {
      error = fmt::format("{}: {} holds {}; a value is a number, true/false or a text", name, Quoted(key), json.type_name());
      return ReadStatus::kBroken;
    }
    read.insert_or_assign(key, value.WithSource(RemoteConfigValue::Source::kRemote));
  }
  values = std::move(read);
  return ReadStatus::kRead;
}

void LocalRemoteConfig::Enqueue(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  // Once the destructor has begun, new tasks are dropped silently.
  if (stopping_) return;
  tasks_.push_back(std::move(task));
  // The new thread blocks on mutex_ until this call releases it.
  if (!worker_.joinable()) worker_ = std::thread([this] { RunWorker(); });
  wake_.notify_one();
}

void LocalRemoteConfig::RunWorker() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    // Tested before a task is taken, so tasks still queued at shutdown are not run.
    if (stopping_) break;
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    // Set in the same locked stretch as the pop, so WaitUntilIdle cannot see an empty queue while
    // a task is in hand.
    busy_ = true;
    // Tasks run unlocked because Fetch takes mutex_ itself, and so that other threads can enqueue
    // meanwhile.
    lock.unlock();
    task();
    task = nullptr;  // its captures go before the worker says it is idle
    lock.lock();
    busy_ = false;
    if (tasks_.empty()) idle_.notify_all();
  }
  busy_ = false;
  idle_.notify_all();
}

}  // namespace sdk
