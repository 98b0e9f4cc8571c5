// The advertising controller: one per process, both adverts kept loaded with one retry of a failed
// load per kind, the shows, the rewarded payouts in their order, and every analytics event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "services_test.h"

namespace game::test {
namespace {

using Lines = std::vector<std::string>;

// Fixture for the controller tests. Each test drives the recording adverts by hand: FinishLoad,
// FinishShow or FailShow stands for what the network would report, Frames lets the controller take
// it up, and then the recorded calls, the analytics lines and the preferences are compared with
// whole expected lists.
class AdsTest : public ServicesTest {
 protected:
  /// The controller made, woken and both its first loads settled as `rewardedFills` and
  /// `interstitialFills` say.
  ADS* Start(bool rewardedFills = true, bool interstitialFills = true) {
    ADS* ads = MakeController();
    Frames(1);
    // Passing false here is a first failure, which the controller answers with a fresh advert and
    // another load. A test that wants no advert at all must therefore fail the newest ones once
    // more, as the show test does.
    ads_.LatestRewarded()->FinishLoad(rewardedFills);
    ads_.LatestInterstitial()->FinishLoad(interstitialFills);
    Frames(1);
    return ads;
  }
  // Matches the whole recorded string, unit name included, and counts from the last ClearCalls, so
  // loads of the two kinds never mix.
  int Count(const std::string& call) const { return int(std::count(ads_.calls().begin(), ads_.calls().end(), call)); }
};

TEST_F(AdsTest, TheFirstControllerRegistersOutlivesSceneLoadsAndLoadsBothKinds) {
  Load("Garage");
  ADS* ads = MakeController();
  EXPECT_EQ(StaticScript::ADS.get(), ads);
  EXPECT_TRUE(StaticScript::firstStartADS);
  // The order matters as well as the set: both adverts exist before the client is initialized, and
  // loading begins after that.
  EXPECT_EQ(ads_.calls(), (std::vector<std::string>{"CreateRewardedAd rewarded-unit", "CreateInterstitialAd interstitial-unit",
                                                     "Initialize", "LoadAd rewarded-unit", "LoadAd interstitial-unit"}));
  Load("Level-1");
  Load("Garage");
  Frames(1);
  EXPECT_EQ(StaticScript::ADS.get(), ads) << "it lives on in the persistent scene";
}

TEST_F(AdsTest, ALaterCopyRemovesItselfAndTheFirstKeepsServing) {
  ADS* first = Start();
  ads_.ClearCalls();
  // Held through a Ref, not a raw pointer, because the copy is destroyed within the next frame;
  // the Ref then reads as null, where a raw pointer would dangle.
  const engine::Ref<ADS> second = MakeController();
  Frames(1);
  EXPECT_EQ(second.get(), nullptr) << "the copy is gone";
  EXPECT_EQ(StaticScript::ADS.get(), first);
  EXPECT_TRUE(ads_.calls().empty()) << "no second set of adverts";
  EXPECT_TRUE(first->rewardedADS->IsLoaded());
}

// Each kind with its own counter: a first failure is logged and retried at once, a second in a row
// is neither, and a success starts the count afresh.
TEST_F(AdsTest, FailedLoadsAreRetriedOncePerKindWithTheirOwnCounters) {
  struct Kind {
    bool interstitial;
    const char* event;
    const char* unit;
  };
  for (const Kind kind : {Kind{true, "interstitialAds interstitialAdsStatus=", "interstitial-unit"},
                          Kind{false, "RewardedAds RewardedAdsStatus=", "rewarded-unit"}}) {
    SCOPED_TRACE(kind.unit);
    // Fresh statics let this pass's controller register as the first one. Otherwise it would count
    // as a later copy and remove itself.
    StaticScript::Reset();
    ADS* ads = MakeController();
    Frames(1);
    // Looked up on each use, since every retry and every rebuild puts a new advert in place of the
    // old one.
    const auto latest = [&]() -> sdk::FullScreenAd* {
      if (kind.interstitial) return ads_.LatestInterstitial();
      return ads_.LatestRewarded();
    };
    const auto finish = [&](bool filled, const char* error = "No fill") {
      if (kind.interstitial) ads_.LatestInterstitial()->FinishLoad(filled, error);
      else ads_.LatestRewarded()->FinishLoad(filled, error);
      Frames(1);
    };
    // References into the controller, so the checks below read the current counts. They hold until
    // the controller is destroyed at the end of the pass.
    const int& counter = kind.interstitial ? ads->interstitialAdFailedToLoad : ads->rewardedAdFailedToLoad;
    const int& other = kind.interstitial ? ads->rewardedAdFailedToLoad : ads->interstitialAdFailedToLoad;
    const std::string event = kind.event;
    const std::string load = std::string("LoadAd ") + kind.unit;
    analytics_.Clear();
    ads_.ClearCalls();

    // The calls were cleared after the controller's own first load, so the one load counted below
    // is the retry alone.
    finish(false, "Network down");
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(EventsNamed(event), (Lines{event + "Network down"}));
    EXPECT_EQ(Count(load), 1) << "retried at once with a fresh advert";
    finish(true);
    EXPECT_EQ(counter, 0);
    EXPECT_TRUE(latest()->IsLoaded());
    EXPECT_EQ(EventsNamed(event), (Lines{event + "Network down", event + "AdLoaded"}));

    // A success reset the count: after a show and close, the next failure is retried again.
    ads->BuildingADS(kind.interstitial);
    finish(false);
    EXPECT_EQ(counter, 1);
    // Three loads since the clear: the retry after "Network down", the one BuildingADS started,
    // and the retry of that one's failure.
    EXPECT_EQ(Count(load), 3);
    finish(false);
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(Count(load), 3) << "the second failure in a row is not retried";
    // Both failures carry the default "No fill", so the last line alone cannot tell them apart.
    // The total of three lines does: "Network down", "AdLoaded" and a single "No fill".
    EXPECT_EQ(EventsNamed(event).back(), event + "No fill") << "and not logged";
    EXPECT_EQ(EventsNamed(event).size(), 3u);
    EXPECT_FALSE(latest()->IsLoaded());
    EXPECT_EQ(other, 0) << "the other kind keeps its own count";
    Frames(5);
    EXPECT_EQ(Count(load), 3) << "nothing else reloads it";
    engine::Object::DestroyImmediate(&ads->gameObject());
  }
}

TEST_F(AdsTest, ShowsLogWhetherAnAdvertWasLoadedAndShowOnlyALoadedOne) {
  ADS* ads = Start(false, false);
  // Start already failed both first loads, which used up the retry of each kind. This second
  // failure in a row leaves neither advert loaded and no load under way.
  ads_.LatestRewarded()->FinishLoad(false);
  ads_.LatestInterstitial()->FinishLoad(false);
  Frames(1);
  ads_.ClearCalls();
  analytics_.Clear();
  ads->ShowInterstitialADS();
  ads->ShowADS(1);
  // The interstitial's line also uses the parameter name RewardedAdsStatus, so the expected text
  // keeps it for both kinds.
  EXPECT_EQ(Events(), (Lines{"ShowInterstitialADS RewardedAdsStatus=False", "ShowRewardedAds RewardedAdsStatus=False"}));
  EXPECT_TRUE(ads_.calls().empty()) << "nothing shown";

  // The old controller has spent its retries, so the loaded half of the test begins with new
  // statics and a new controller.
  StaticScript::Reset();
  engine::Object::DestroyImmediate(&ads->gameObject());
  ads = Start();
  ads_.ClearCalls();
  analytics_.Clear();
  ads->ShowInterstitialADS();
  ads->ShowADS(1);
  // The argument 1 given to ShowADS selects the Money kind.
  EXPECT_EQ(ads->curADSType, ADS::ADSType::Money);
  EXPECT_EQ(Events(), (Lines{"ShowInterstitialADS RewardedAdsStatus=True", "ShowRewardedAds RewardedAdsStatus=True"}));
  EXPECT_EQ(ads_.calls(), (std::vector<std::string>{"Show interstitial-unit", "Show rewarded-unit"}));
}

TEST_F(AdsTest, AnInterstitialReportsEachEventAndIsReplacedWhenClosed) {
  ADS* ads = Start();
  analytics_.Clear();
  ads_.ClearCalls();
  Load("Garage");
  ads->ShowInterstitialADS();
  Frames(1);
  // Each event gets a frame of its own, so the analytics lines arrive one at a time in a known
  // order.
  ads_.LatestInterstitial()->LeaveApplication();
  Frames(1);
  ads_.LatestInterstitial()->FinishShow(true);
  Frames(1);
  EXPECT_EQ(Events(), (Lines{"ShowInterstitialADS RewardedAdsStatus=True", "interstitialAds interstitialAdsStatus=AdOpened",
                              "interstitialAds interstitialAdsStatus=AdLeavingApplication",
                              "interstitialAds interstitialAdsStatus=AdClosed"}));
  EXPECT_EQ(ads_.calls(), (std::vector<std::string>{"Show interstitial-unit", "Destroy interstitial-unit",
                                                     "CreateInterstitialAd interstitial-unit", "LoadAd interstitial-unit"}));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Money"), 0) << "an interstitial pays nothing";
}

// Watched to the end: 2 × total and then 1 × total, each doubled: six times the run's total. Closed
// early or failed to show: the total once, doubled. Each way goes back to the garage once.
TEST_F(AdsTest, TheRewardedAdvertPaysOutInTheOrderOfItsEvents) {
  // The expected money is worked from a claimed total of 70. Watched to the end, the reward adds
  // 70 × 2, doubled to 280, and the close adds 70, doubled to 140, which makes 420. The other two
  // ways give the 140 alone.
  struct Case {
    const char* name;
    int money;
    Lines events;
    bool reloaded;
  };
  const std::string earn = "earn_virtual_currency virtual_currency_name=Money value=";
  const Case cases[] = {
      {"watched to the end", 6 * 70,
       {"RewardedAds RewardedAdsStatus=AdOpening", earn + "280", "AddMoneyADSX2", earn + "140", "RewardedAds RewardedAdsStatus=AdClosed"},
       true},
      {"closed early", 2 * 70, {"RewardedAds RewardedAdsStatus=AdOpening", earn + "140", "RewardedAds RewardedAdsStatus=AdClosed"}, true},
      {"failed to show", 2 * 70, {"RewardedAds RewardedAdsStatus=AdOpening", earn + "140", "RewardedAds RewardedAdsStatus=Screen lost"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StaticScript::Reset();
    engine::PlayerPrefs::DeleteAll();
    ADS* ads = Start();
    // Leaving the garage first makes the return to it a real scene change; the counter is then
    // zeroed so that just the payout's own loads count.
    Load("Level-1");
    garageLoads_ = 0;
    StaticScript::lastClaimedMoney = 70;
    analytics_.Clear();
    ads_.ClearCalls();
    // Shown directly on the advert, not through ShowADS, so no ShowRewardedAds line appears in the
    // expected events.
    ads->rewardedADS->Show();
    Frames(1);
    sdk::RecordingRewardedAd* shown = ads_.LatestRewarded();
    // The reloaded flag also picks the ending: both closed cases go through FinishShow, whose
    // argument says whether the reward was earned, and the third goes through FailShow.
    if (c.reloaded) shown->FinishShow(std::string(c.name) == "watched to the end");
    else shown->FailShow("Screen lost");
    Frames(3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Money"), c.money);
    Lines events;
    // Lines about loading are dropped, so the comparison covers the show and its payouts alone.
    for (const std::string& e : Events())
      if (e != "RewardedAds RewardedAdsStatus=AdLoaded") events.push_back(e);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(runtime_.scenes().activeSceneName(), "Garage");
    EXPECT_EQ(garageLoads_, 1) << "the reward and the close bring the garage up once";
    EXPECT_EQ(Count("CreateRewardedAd rewarded-unit"), c.reloaded ? 1 : 0)
        << "a closed advert is replaced; one that failed to show is not";
    engine::Object::DestroyImmediate(&ads->gameObject());
  }
}

}  // namespace
}  // namespace game::test
