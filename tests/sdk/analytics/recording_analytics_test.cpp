/*
 * Checks that the recording analytics keeps the events it is given, in order and with their value
 * types, and that it drops them while collection is off. The static asserts settle at compile time
 * which value types a parameter can be built from, and the tests then make each call form of
 * LogEvent and compare the recorded list.
 */
#include "sdk/analytics/recording_analytics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>
#include <vector>

namespace sdk {
namespace {

// A flag or an unsigned 64-bit number has no faithful analytics type; they must not slip in silently.
static_assert(!std::is_constructible_v<AnalyticsParameter, std::string_view, bool>);
static_assert(!std::is_constructible_v<AnalyticsParameter, std::string_view, std::uint64_t>);
static_assert(std::is_constructible_v<AnalyticsParameter, std::string_view, std::uint32_t>);

TEST(RecordingAnalyticsTest, KeepsEveryCallFormInOrderWithItsValueTypes) {
  RecordingAnalytics analytics;
  analytics.LogEvent("CloseSettings");
  analytics.LogEvent(Analytics::kEventSpendVirtualCurrency,
                     {{Analytics::kParameterVirtualCurrencyName, "Money"}, {Analytics::kParameterValue, 50}});
  const std::vector<AnalyticsParameter> list = {{"StarsCount", "5"}, {"AirTime", 1.5}};
  analytics.LogEvent("Rating", list);
  analytics.LogEvent("OpenCar", {"CarName", "Car2"});

  using Event = RecordingAnalytics::Event;
  // The 50 logged above was a plain int and must be recorded as a 64-bit integer, so the expected
  // value spells that type out.
  const std::vector<Event> expected = {
      {"CloseSettings", {}},
      {"spend_virtual_currency", {{"virtual_currency_name", "Money"}, {"value", std::int64_t{50}}}},
      {"Rating", {{"StarsCount", "5"}, {"AirTime", 1.5}}},
      {"OpenCar", {{"CarName", "Car2"}}},
  };
  EXPECT_EQ(analytics.events(), expected);
  EXPECT_TRUE(std::holds_alternative<std::int64_t>(analytics.events()[1].parameters[1].value));
  EXPECT_EQ(analytics.Count("Rating"), 1u);
}

TEST(RecordingAnalyticsTest, DropsEventsWhileCollectionIsOffAndRemembersEachSwitch) {
  RecordingAnalytics analytics;
  analytics.SetAnalyticsCollectionEnabled(false);
  analytics.LogEvent("Upgrade");
  analytics.SetAnalyticsCollectionEnabled(true);
  // A second switch to the same state changes nothing, yet it is recorded too: collectionSwitches
  // holds the calls, not the changes.
  analytics.SetAnalyticsCollectionEnabled(true);
  analytics.LogEvent("Upgrade");
  EXPECT_EQ(analytics.Count("Upgrade"), 1u);
  EXPECT_EQ(analytics.collectionSwitches(), (std::vector<bool>{false, true, true}));
}

}  // namespace
}  // namespace sdk
