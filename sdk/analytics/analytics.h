// The analytics service as game code sees it: named events with no, one or several parameters, and the
// collection switch. LocalAnalytics keeps them in a file on this machine; RecordingAnalytics keeps them
// in memory for tests. Events are logged from the main thread; the switch may be flipped from any thread.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "engine/core/service.h"
#include "sdk/analytics/analytics_parameter.h"

namespace sdk {

/// Game code reaches the program's service through Analytics::Get() (null when none is installed); the
/// program installs it with a Service<Analytics>::Scope for its run, tests their recorder.
class Analytics : public engine::Service<Analytics> {
 public:
  // The service's standard events and parameters, which its reports know how to read.
  static constexpr std::string_view kEventEarnVirtualCurrency = "earn_virtual_currency";
  static constexpr std::string_view kEventSpendVirtualCurrency = "spend_virtual_currency";
  static constexpr std::string_view kEventLevelStart = "level_start";
  static constexpr std::string_view kEventLevelEnd = "level_end";
  static constexpr std::string_view kParameterVirtualCurrencyName = "virtual_currency_name";
  static constexpr std::string_view kParameterValue = "value";
  static constexpr std::string_view kParameterLevelName = "level_name";

  virtual ~Analytics() = default;

  void LogEvent(std::string_view name) { Record(name, {}); }
  void LogEvent(std::string_view name, const AnalyticsParameter& parameter) { Record(name, {&parameter, 1}); }
  /// Parameters keep their order.
  void LogEvent(std::string_view name, std::initializer_list<AnalyticsParameter> parameters) {
    Record(name, {parameters.begin(), parameters.size()});
  }
  void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) { Record(name, parameters); }

  /// While off, events are dropped, not queued. Safe from any thread.
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual bool analyticsCollectionEnabled() const = 0;

 private:
  virtual void Record(std::string_view name, std::span<const AnalyticsParameter> parameters) = 0;
};

}  // namespace sdk
