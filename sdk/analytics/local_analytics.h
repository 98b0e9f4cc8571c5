// The analytics service on this machine: every event becomes one JSON line appended to
// <data dir>/analytics.jsonl, written through to the file at once so a crash loses nothing. The file is
// only ever appended to; its numbering carries on across runs. A disk that refuses the write costs the
// events, never the game: the failure is logged once.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

#include "sdk/analytics/analytics.h"

namespace sdk {

class LocalAnalytics final : public Analytics {
 public:
  static constexpr std::string_view kFileName = "analytics.jsonl";
  /// Where each line's "time" comes from; the system clock unless a test gives its own.
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  /// Collection starts on, as the service has it until the game says otherwise. The directory is
  /// expected to exist; the file is opened at the first event.
  explicit LocalAnalytics(std::filesystem::path dataDir, Clock clock = nullptr);
  ~LocalAnalytics() override;
  LocalAnalytics(const LocalAnalytics&) = delete;
  LocalAnalytics& operator=(const LocalAnalytics&) = delete;

  void SetAnalyticsCollectionEnabled(bool enabled) override;
  bool analyticsCollectionEnabled() const override;

  const std::filesystem::path& filePath() const { return path_; }
  /// The number the next written line will carry.
  std::uint64_t nextSequence() const;

 private:
  void Record(std::string_view name, std::span<const AnalyticsParameter> parameters) override;
  bool OpenFile();
  bool WriteAll(std::string_view bytes);
  void ReportFailure(const std::string& what);

  std::filesystem::path path_;
  Clock clock_;
  std::atomic<bool> enabled_{true};
  mutable std::mutex mutex_;
  int fd_ = -1;
  std::uint64_t sequence_ = 1;
  bool sequenceRead_ = false;
  /// The file ends in the middle of a line (a torn write): the next line must start on a fresh one.
  bool needsNewline_ = false;
  bool failureReported_ = false;
  bool personalDataReported_ = false;
};

}  // namespace sdk
