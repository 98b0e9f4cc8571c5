// Analytics for tests: keeps every event in memory, in order, so a test can check what the game
// reported and with which parameters. Honours the collection switch like the real service, and
// remembers every flip of it.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/analytics/analytics.h"

namespace sdk {

class RecordingAnalytics final : public Analytics {
 public:
  struct Event {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
    bool operator==(const Event&) const = default;
  };

  void SetAnalyticsCollectionEnabled(bool enabled) override;
  bool analyticsCollectionEnabled() const override;

  /// A copy, because the switch may be flipped from another thread while a test reads.
  std::vector<Event> events() const;
  /// How many events of that name were kept.
  std::size_t Count(std::string_view name) const;
  /// Every value passed to SetAnalyticsCollectionEnabled, in order.
  std::vector<bool> collectionSwitches() const;
  void Clear();

 private:
  void Record(std::string_view name, std::span<const AnalyticsParameter> parameters) override;

  mutable std::mutex mutex_;
  std::vector<Event> events_;
  std::vector<bool> switches_;
  bool enabled_ = true;
};

}  // namespace sdk
