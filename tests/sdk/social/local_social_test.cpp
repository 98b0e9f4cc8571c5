#include "sdk/social/local_social.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/main_thread_dispatcher.h"
#include "sdk/analytics/local_analytics.h"
#include "sdk/analytics/recording_analytics.h"
#include "sdk/analytics/temp_data_dir.h"

namespace sdk {
namespace {

TEST(LocalSocialTest, InitialisationCompletesAtTheMainThreadsDrainAndOnlyThen) {
  engine::MainThreadDispatcher dispatcher;
  RecordingAnalytics analytics;
  LocalSocial social(analytics, dispatcher);
  int completions = 0;
  std::thread::id ranOn;
  social.Init([&] {
    ++completions;
    ranOn = std::this_thread::get_id();
    EXPECT_TRUE(social.IsInitialized()) << "initialised by the time the completion runs";
  });
  EXPECT_FALSE(social.IsInitialized());
  EXPECT_EQ(completions, 0);
  dispatcher.Drain();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// The garage's flow: initialise with a completion that reports the activation, then report it
// directly at later loads. Each one is an event in the same file as the game's own.
TEST(LocalSocialTest, EachActivationIsAnEventInTheAnalyticsFile) {
  TempDataDir dir;
  engine::MainThreadDispatcher dispatcher;
  LocalAnalytics analytics(dir.path(), [] { return std::chrono::system_clock::time_point(); });
  LocalSocial social(analytics, dispatcher);
  analytics.LogEvent("OpenSettings");
  social.Init([&] { social.ActivateApp(); });
  dispatcher.Drain();
  social.ActivateApp();

  const auto lines = TempDataDir::Lines(dir.path() / LocalAnalytics::kFileName);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "OpenSettings");
  EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], LocalSocial::kActivateAppEvent);
  EXPECT_EQ(nlohmann::json::parse(lines[2])["event"], LocalSocial::kActivateAppEvent);
}

TEST(LocalSocialTest, AnActivationBeforeInitialisationIsDroppedWithOneWarning) {
  engine::MainThreadDispatcher dispatcher;
  RecordingAnalytics analytics;
  LocalSocial social(analytics, dispatcher);
  engine::LogCapture log;
  social.ActivateApp();
  social.ActivateApp();
  EXPECT_TRUE(analytics.events().empty());
  EXPECT_TRUE(log.Contains("before initialisation"));
  EXPECT_EQ(log.text().find("before initialisation"), log.text().rfind("before initialisation"));
}

TEST(LocalSocialTest, ACompletionLeftOnTheDispatcherFindsTheSdkGoneAndDoesNothing) {
  engine::MainThreadDispatcher dispatcher;
  RecordingAnalytics analytics;
  int completions = 0;
  {
    LocalSocial social(analytics, dispatcher);
    social.Init([&] { ++completions; });
  }
  dispatcher.Drain();
  EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace sdk
