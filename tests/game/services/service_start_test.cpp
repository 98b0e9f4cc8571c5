// The services' start-up from the garage: the remote configuration's defaults, the dependency check
// that switches analytics on, one fetch per process, and the garage start that offers the
// interstitial: the fifth by default, the one a fetched value names, never a start after the
// player left the last run through the rewarded advertisement.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/reflect/content.h"
#include "game/garage/garage.h"
#include "game/services/service_start.h"
#include "sdk/analytics/crash_reporter.h"
#include "services_test.h"

namespace game::test {
namespace {

class ServiceStartTest : public ServicesTest {
 protected:
  ServiceStartTest() { ads_.FinishLoadsAutomatically(true); }

  /// The garage starts (counting from 1) at which the interstitial was shown.
  std::vector<int> ShownAt(int starts, const std::function<void(int start)>& before) {
    std::vector<int> shown;
    for (int start = 1; start <= starts; ++start) {
      before(start);
      ServiceStart::SetDefaultsAndCheckDependencies();
      const std::size_t before_shows = analytics_.Count("ShowInterstitialADS");
      ServiceStart::CountGarageStart();
      if (analytics_.Count("ShowInterstitialADS") > before_shows) shown.push_back(start);
      if (!StaticScript::fetch) {
        StaticScript::fetch = true;
        ServiceStart::FetchDataAsync();
      }
      // The interstitial shown is closed and loaded again before the next start.
      Frames(2);
      if (sdk::RecordingInterstitialAd* ad = ads_.LatestInterstitial()) ad->FinishShow(true);
      Frames(2);
    }
    return shown;
  }
};

TEST_F(ServiceStartTest, TheInterstitialComesOnTheStartTheRemoteValueNames) {
  struct Case {
    const char* name;
    std::optional<sdk::RemoteConfigValue> remote;  // fetched and activated after the first start
    int rewardedExitBefore;                        // the start after a run left through the ×2, or 0
    std::vector<int> shownAt;
  };
  const Case cases[] = {
      {"the default, 5", std::nullopt, 0, {5}},
      {"the fourth run left through the ×2", std::nullopt, 5, {}},
      {"a remote 3, active before the third start", sdk::RemoteConfigValue(3), 0, {3}},
      {"a remote 0", sdk::RemoteConfigValue(0), 0, {}},
      {"a fractional remote value", sdk::RemoteConfigValue(2.5), 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StaticScript::Reset();
    config_.SetRemoteValues(c.remote ? sdk::RemoteConfig::Values{{"InterstitialADSCounter", *c.remote}} : sdk::RemoteConfig::Values{});
    ADS* ads = MakeController();
    Frames(2);
    const std::vector<int> shown = ShownAt(8, [&](int start) {
      // A level launch clears the flag; leaving the run through the ×2 sets it.
      StaticScript::lastGameADSActivete = start == c.rewardedExitBefore;
    });
    EXPECT_EQ(shown, c.shownAt);
    engine::Object::DestroyImmediate(&ads->gameObject());
  }
  EXPECT_EQ(config_.defaults().at("InterstitialADSCounter").DoubleValue(), 5.0);
}

// The check switches analytics and crash reports on only when every dependency is there; a failed
// one says so in the log with its status and leaves both as they were.
TEST_F(ServiceStartTest, ADependencyCheckThatFailsLeavesCollectionAsItWas) {
  sdk::CrashReporter crashes(dir_.path());
  const engine::Service<sdk::CrashReporter>::Scope crashScope(crashes);
  config_.SetDependencyStatus(3);
  {
    const engine::LogCapture log;
    ServiceStart::SetDefaultsAndCheckDependencies();
    EXPECT_TRUE(log.Contains("could not resolve all of the analytics service's dependencies: 3")) << log.text();
  }
  EXPECT_TRUE(analytics_.collectionSwitches().empty());
  EXPECT_FALSE(crashes.crashReportsEnabled());
  config_.SetDependencyStatus(sdk::RemoteConfig::kDependenciesAvailable);
  ServiceStart::SetDefaultsAndCheckDependencies();
  EXPECT_EQ(analytics_.collectionSwitches(), std::vector<bool>{true});
  EXPECT_TRUE(crashes.crashReportsEnabled());
}

// The shipped garage scene loaded ten times over, as ten returns from a run: one advertising
// controller, one fetch activated once, ten dependency checks and ten app activations, and the
// interstitial on the fifth start only.
class ShippedGarageTest : public ServicesTest {
 protected:
  ShippedGarageTest() : ServicesTest(false), content_(*engine::Content::Open(engine::Content::DefaultRoot())) {
    content_->RegisterScenes(runtime_.scenes());
    ads_.FinishLoadsAutomatically(true);
  }
  std::unique_ptr<engine::Content> content_;
};

TEST_F(ShippedGarageTest, TenReturnsToTheGarageFetchOnceAndCheckTenTimes) {
  std::vector<int> shownAt;
  engine::Ref<ADS> first;
  for (int start = 1; start <= 10; ++start) {
    Load("Garage");
    Frames(2);
    if (start == 1) first = StaticScript::ADS;
    if (std::count(ads_.calls().begin(), ads_.calls().end(), "Show interstitial-unit") > 0) {
      shownAt.push_back(start);
      ads_.LatestInterstitial()->FinishShow(true);
      Frames(2);
      ads_.ClearCalls();
    }
  }
  ASSERT_NE(first.get(), nullptr);
  EXPECT_EQ(StaticScript::ADS.get(), first.get()) << "later copies removed themselves";
  EXPECT_EQ(engine::GameObject::FindObjectsOfType<ADS>().size(), 1u);
  EXPECT_EQ(config_.fetchExpiries(), std::vector<double>{0.0}) << "one fetch, never from the cache";
  EXPECT_EQ(config_.activations(), 1);
  EXPECT_EQ(config_.dependencyChecks(), 10);
  EXPECT_EQ(social_.initCalls(), 1);
  EXPECT_EQ(social_.activations(), 10);
  EXPECT_EQ(StaticScript::ADSCounter, 10);
  EXPECT_EQ(shownAt, std::vector<int>{5});
  EXPECT_EQ(EventsNamed("ShowInterstitialADS"), std::vector<std::string>{"ShowInterstitialADS RewardedAdsStatus=True"});
}

}  // namespace
}  // namespace game::test
