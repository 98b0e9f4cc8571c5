// The services as the program starts them: from the project's settings, each one current while
// the bundle lives and none after it, the command line's setting overrides reaching the ads, and
// a headless run opening no browser.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/reflect/content.h"
#include "sdk/ads/local_mobile_ads.h"
#include "sdk/analytics/analytics.h"
#include "sdk/analytics/crash_reporter.h"
#include "sdk/analytics/local_analytics.h"
#include "sdk/games/game_services.h"
#include "sdk/platform/native_bridge.h"
#include "sdk/platform/url_opener.h"
#include "sdk/remote_config/remote_config.h"
#include "sdk/review/review_manager.h"
#include "sdk/services/local_services.h"
#include "sdk/social/social.h"

namespace {

// What the program has when it starts the services: a world, the real content, a fresh data dir.
struct ServicesStart {
  explicit ServicesStart(const std::string& folder) : dir(std::filesystem::path(testing::TempDir()) / folder) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    setup.dataDir = dir;
    setup.remoteConfigFile = "remote_config.json";
    setup.headless = true;
  }
  engine::Runtime runtime;
  std::unique_ptr<engine::Content> content = *engine::Content::Open(engine::Content::DefaultRoot());
  std::filesystem::path dir;
  sdk::LocalServicesSetup setup;
  engine::Random random{7};
};

}  // namespace

TEST(LocalServices, StartsEveryServiceFromTheSettingsAndClearsThemWhenItGoes) {
  ServicesStart start("local-services");
  engine::Content& content = *start.content;
  const std::filesystem::path& dir = start.dir;
  content.project().Override("adFillRate", "0");
  {
    sdk::LocalServices services(start.setup, content.project(), start.runtime.dispatcher(), start.random);
    EXPECT_EQ(sdk::Analytics::Get(), static_cast<sdk::Analytics*>(&services.analytics()));
    EXPECT_EQ(sdk::CrashReporter::Get(), &services.crashReporter());
    EXPECT_NE(sdk::RemoteConfig::Get(), nullptr);
    EXPECT_NE(sdk::Social::Get(), nullptr);
    EXPECT_NE(sdk::MobileAds::Get(), nullptr);
    EXPECT_NE(sdk::GameServices::Get(), nullptr);
    EXPECT_NE(sdk::ReviewManager::Get(), nullptr);
    ASSERT_NE(sdk::NativeBridge::Get(), nullptr);
    EXPECT_EQ(std::filesystem::path(sdk::NativeBridge::Get()->PrefsFile()), dir);
    EXPECT_EQ(services.ads().settings().fillRate, 0.0f) << "the override reached the ads";
    // Headless: the address is only noted.
    ASSERT_NE(sdk::UrlOpener::Get(), nullptr);
    EXPECT_TRUE(sdk::UrlOpener::Get()->OpenUrl(content.project().GetString("storePage").value_or("")));
    sdk::Analytics::Get()->LogEvent("level_start");
  }
  EXPECT_EQ(sdk::Analytics::Get(), nullptr);
  EXPECT_EQ(sdk::RemoteConfig::Get(), nullptr);
  EXPECT_EQ(sdk::Social::Get(), nullptr);
  EXPECT_EQ(sdk::MobileAds::Get(), nullptr);
  EXPECT_EQ(sdk::GameServices::Get(), nullptr);
  EXPECT_EQ(sdk::ReviewManager::Get(), nullptr);
  EXPECT_EQ(sdk::UrlOpener::Get(), nullptr);
  EXPECT_EQ(sdk::NativeBridge::Get(), nullptr);
  EXPECT_EQ(sdk::CrashReporter::Get(), nullptr);
  EXPECT_TRUE(std::filesystem::exists(dir / "analytics.jsonl"));
}

// Start-up switches crash reports on from the dependency check's continuation, which runs on the
// remote configuration's worker thread, at the frame the project's latency names: the game's clock,
// not the worker's speed, decides when.
TEST(LocalServices, TheDependencyCheckSwitchesCrashReportsOnFromItsWorker) {
  ServicesStart start("local-services-crash");
  sdk::LocalServices services(start.setup, start.content->project(), start.runtime.dispatcher(), start.random);
  const double latency = start.content->project().GetNumber("remoteConfigLatencySeconds").value_or(-1.0);
  ASSERT_GT(latency, 0.0);
  std::promise<std::thread::id> switched;
  std::future<std::thread::id> done = switched.get_future();
  sdk::RemoteConfig::Get()->CheckAndFixDependenciesAsync([&switched](int status) {
    if (status == sdk::RemoteConfig::kDependenciesAvailable) sdk::CrashReporter::Get()->SetCrashReportsEnabled(true);
    switched.set_value(std::this_thread::get_id());
  });
  const auto ready = [&done] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
  int frames = 0;
  while (!ready() && frames < 600) {
    start.runtime.RunFrames(1);
    ++frames;
  }
  ASSERT_TRUE(ready()) << "no continuation in ten seconds of game time";
  EXPECT_NEAR(frames, latency * 60.0, 1.0) << "it landed at its latency on the game's clock";
  EXPECT_NE(done.get(), std::this_thread::get_id()) << "the continuation ran on the worker";
  EXPECT_TRUE(services.crashReporter().crashReportsEnabled());
  services.crashReporter().SetCrashReportsEnabled(false);
}
