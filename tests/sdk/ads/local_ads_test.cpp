/*
 * Drives the local adverts through the service harness's frame clock: a test loads an advert, lets
 * the latency pass, shows it, then presses buttons on its page or lets it finish by itself. The
 * fixture writes each watched event into a journal, and the tests compare that journal with the
 * exact order they expect. Events may arrive only while frames run, so a call such as LoadAd or
 * Show is always followed by Run or RunSeconds before its result is read. The last test stands
 * apart and checks how settings are read from a project.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/reflect/project_settings.h"
#include "sdk/ads/house_ad_page.h"
#include "sdk/ads/local_mobile_ads.h"
#include "sdk/pages/service_harness.h"

namespace {

using Journal = std::vector<std::string>;

class LocalAdsTest : public test::ServiceTest {
 protected:
  LocalAdsTest() : ads_(Settings(), random_) {}

  // Static because the constructor calls it while ads_ is still being built. The tests' timings
  // rest on these values: a load takes 0.5 s and a countdown 5 s, so changing either means
  // changing the waits below.
  static sdk::AdSettings Settings() {
    sdk::AdSettings s;
    s.latencySeconds = 0.5f;
    s.lengthSeconds = 5.0f;
    s.errorText = "No fill today";
    s.rewardType = "Money";
    s.rewardAmount = 1;
    return s;
  }

  // Every event into one journal, each checked to arrive on the main thread.
  void Watch(sdk::FullScreenAd& ad) {
    // The inner lambda holds its own copy of the text, since the argument is gone long before the
    // event arrives.
    auto note = [this](std::string what) {
      return [this, what] { Note(what); };
    };
    ad.onAdLoaded.Subscribe(note("loaded"));
    ad.onAdFailedToLoad.Subscribe([this](const std::string& m) { Note("failed to load: " + m); });
    ad.onAdOpening.Subscribe(note("opening"));
    ad.onAdOpened.Subscribe(note("opened"));
    ad.onAdClosed.Subscribe(note("closed"));
    ad.onAdFailedToShow.Subscribe([this](const std::string& m) { Note("failed to show: " + m); });
    ad.onAdLeavingApplication.Subscribe(note("leaving"));
    // Only rewarded adverts have the reward event; for an interstitial the cast gives null and
    // nothing more is subscribed. The amount is cut to an int so that the journal reads "reward
    // Money 1" without decimals.
    if (auto* rewarded = dynamic_cast<sdk::RewardedAd*>(&ad))
      rewarded->onUserEarnedReward.Subscribe(
          [this](const sdk::Reward& r) { Note("reward " + r.type + " " + std::to_string(int(r.amount))); });
  }
  void Note(std::string what) {
    EXPECT_TRUE(OnMainThread());
    EXPECT_TRUE(inFrame_) << what << " was delivered inside the call that caused it";
    journal_.push_back(std::move(what));
  }
  // Frames with the journal open to deliveries; outside them any delivery is a fault.
  void Run(int frames) {
    inFrame_ = true;
    Frames(frames);
    inFrame_ = false;
  }
  void RunSeconds(double seconds) {
    inFrame_ = true;
    Seconds(seconds);
    inFrame_ = false;
  }
  // Waits exactly the configured latency, then gives the show one frame to deliver opening and
  // opened. A failed ASSERT_TRUE returns from this helper only, so the calling test still carries
  // on.
  template <class Ad>
  void LoadAndOpen(Ad& ad) {
    ad.LoadAd(sdk::AdRequest());
    RunSeconds(0.5);
    ASSERT_TRUE(ad.IsLoaded());
    ad.Show();
    Run(1);
  }

  // Must stay declared above ads_: members are built in declaration order, and ads_ is constructed
  // with this generator.
  engine::Random random_{20240611};
  sdk::LocalMobileAds ads_;
  Journal journal_;
  bool inFrame_ = false;
};

TEST_F(LocalAdsTest, EveryCallbackArrivesLaterOnTheMainThread) {
  bool initialised = false;
  ads_.Initialize([&](bool ready) {
    EXPECT_TRUE(OnMainThread());
    initialised = ready;
  });
  auto ad = ads_.CreateRewardedAd("rewarded-1");
  Watch(*ad);
  // Fails, but the failure is held back like any other event and turns up in the first frame,
  // after the load has already been requested.
  ad->Show();     // nothing loaded yet
  ad->LoadAd(sdk::AdRequest::Builder().AddKeyword("racing").Build());
  EXPECT_FALSE(initialised);
  EXPECT_TRUE(journal_.empty());
  Run(1);
  EXPECT_TRUE(initialised);
  ASSERT_EQ(journal_.size(), 1u);
  // rfind with position 0 matches only at the start, so this checks the prefix and leaves the rest
  // of the message free.
  EXPECT_EQ(journal_[0].rfind("failed to show: ", 0), 0u);
  // The latency is engine time: 0.5 s is the 30th frame at 60 frames per second, not earlier.
  Run(28);
  // One frame and then 28 have run since LoadAd, 29 in all, so the load is still one frame short.
  EXPECT_FALSE(ad->IsLoaded());
  Run(1);
  EXPECT_TRUE(ad->IsLoaded());
  EXPECT_EQ(journal_.back(), "loaded");
  ad->Show();
  // Show has returned, yet the journal has not moved: opening and opened wait for the next frame.
  EXPECT_EQ(journal_.back(), "loaded");
  Run(1);
  EXPECT_EQ(journal_, (Journal{journal_[0], "loaded", "opening", "opened"}));
}

TEST_F(LocalAdsTest, AFailedLoadReportsItsMessageAndALaterLoadFills) {
  ads_.settings().fillRate = 0.0f;
  auto ad = ads_.CreateInterstitialAd("interstitial-1");
  Watch(*ad);
  ad->LoadAd(sdk::AdRequest());
  RunSeconds(1.0);
  EXPECT_EQ(journal_, Journal{"failed to load: No fill today"});
  EXPECT_FALSE(ad->IsLoaded());
  ad->Show();
  Run(1);
  EXPECT_EQ(journal_.back().rfind("failed to show: ", 0), 0u);

  // The advert was created while the rate was 0, and its next load must still fill, so a change
  // made through settings() has to reach adverts that already exist.
  ads_.settings().fillRate = 1.0f;
  ad->LoadAd(sdk::AdRequest());
  RunSeconds(1.0);
  EXPECT_EQ(journal_.back(), "loaded");
  EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(LocalAdsTest, FillsFollowTheSeedAndTheRate) {
  // Gives one character per load, such as "1011" for a miss on the third of four. Each call builds
  // its own generator and ads object, so the result depends only on the arguments and not on draws
  // made elsewhere in the fixture.
  auto outcomes = [this](std::uint64_t seed, float rate, int loads) {
    engine::Random random(seed);
    sdk::AdSettings s = Settings();
    s.fillRate = rate;
    // Without latency a single frame settles each load, which keeps the 1,000-load runs short.
    s.latencySeconds = 0.0f;
    sdk::LocalMobileAds ads(s, random);
    auto ad = ads.CreateInterstitialAd("interstitial-1");
    std::string filled;
    for (int i = 0; i < loads; ++i) {
      ad->LoadAd(sdk::AdRequest());
      Frames(1);
      filled += ad->IsLoaded() ? '1' : '0';
    }
    return filled;
  };
  const std::string first = outcomes(7, 0.5f, 40);
  EXPECT_EQ(first, outcomes(7, 0.5f, 40));
  EXPECT_NE(first, outcomes(8, 0.5f, 40)) << "another seed, other fills";

  // The share of loads that fill is the rate; 1,000 loads put it within 0.05 (over three
  // standard deviations).
  const struct {
    float rate;
    double low, high;
  } rates[] = {{0.0f, 0.0, 0.0}, {0.3f, 0.25, 0.35}, {0.5f, 0.45, 0.55}, {0.8f, 0.75, 0.85}, {1.0f, 1.0, 1.0}};
  // At rate 0.5 the standard deviation of the share is sqrt(0.25 / 1000), about 0.016, so 0.05 is
  // just over three of them. Rates 0 and 1 get no margin: there every load must miss or fill. The
  // fixed seed makes the shares repeat from run to run.
  for (const auto& r : rates) {
    const std::string filled = outcomes(11, r.rate, 1000);
    const double share = double(std::count(filled.begin(), filled.end(), '1')) / double(filled.size());
    EXPECT_GE(share, r.low) << "fill rate " << r.rate;
    EXPECT_LE(share, r.high) << "fill rate " << r.rate;
  }
}

// One shown advert driven through its page: which events a way of watching it gives.
struct ShowCase {
  const char* name;
  bool rewarded;
  double closeAfterSeconds;  // when the player presses the close button
  Journal events;            // after loaded, opening and opened
};
// GoogleTest finds this overload by argument type and prints the case's name in failure messages
// instead of its raw bytes.
void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class AdvertShowTest : public LocalAdsTest, public testing::WithParamInterface<ShowCase> {};

TEST_P(AdvertShowTest, ThePageDecidesWhatTheAdvertPays) {
  const ShowCase& c = GetParam();
  std::unique_ptr<sdk::FullScreenAd> ad;
  if (c.rewarded) {
    ad = ads_.CreateRewardedAd("rewarded-1");
  } else {
    ad = ads_.CreateInterstitialAd("interstitial-1");
  }
  Watch(*ad);
  LoadAndOpen(*ad);
  // Held as a Ref because it is read again after the page is freed, when it must compare equal to
  // null; a plain pointer would dangle there.
  const engine::Ref<sdk::ServicePage> page =
      sdk::ServicePage::Find(c.rewarded ? sdk::HouseAdPage::kRewardedPage : sdk::HouseAdPage::kInterstitialPage);
  ASSERT_NE(page.get(), nullptr);
  EXPECT_NE(page->FindButton(sdk::HouseAdPage::kLearnMoreButton), nullptr);
  EXPECT_EQ(page->FindText(sdk::HouseAdPage::kCountdownText)->text, c.rewarded ? "Reward in 5" : "Close in 5");
  // An interstitial has no way out while its countdown runs; a rewarded advert always has one.
  EXPECT_EQ(page->FindButton(sdk::HouseAdPage::kCloseButton) != nullptr, c.rewarded);

  // The countdown is 5 s, so 5.0 reaches its end and pays, while 4.9 stops about six frames short
  // and must pay nothing.
  RunSeconds(c.closeAfterSeconds);
  Click(page->FindButton(sdk::HouseAdPage::kCloseButton));
  Run(1);
  EXPECT_EQ(page.get(), nullptr);  // closed, and freed at the end of that frame
  // Longer than the whole countdown, so a timer left running after an early close would still pay
  // its reward here and spoil the journal.
  RunSeconds(6.0);  // nothing more arrives once it is closed
  Journal expected{"loaded", "opening", "opened"};
  expected.insert(expected.end(), c.events.begin(), c.events.end());
  EXPECT_EQ(journal_, expected);
  EXPECT_FALSE(ad->IsLoaded());
}

// The last argument turns each case's name into part of the test name, so names may hold only
// letters and digits, with no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdvertShowTest,
    testing::Values(ShowCase{"RewardedWatchedToTheEnd", true, 5.0, {"reward Money 1", "closed"}},
                    ShowCase{"RewardedClosedEarly", true, 2.0, {"closed"}},
                    ShowCase{"RewardedClosedJustBeforeTheEnd", true, 4.9, {"closed"}},
                    ShowCase{"InterstitialClosedOnceItsCountdownEnds", false, 5.0, {"closed"}}),
    [](const testing::TestParamInfo<ShowCase>& info) { return std::string(info.param.name); });

TEST_F(LocalAdsTest, AnInterstitialCannotBeClosedBeforeItsCountdownEnds) {
  auto owned = ads_.CreateInterstitialAd("interstitial-1");
  // Close() and page() are reached through the local type; owned keeps the ownership.
  auto* ad = static_cast<sdk::LocalInterstitialAd*>(owned.get());
  Watch(*ad);
  LoadAndOpen(*ad);
  RunSeconds(4.0);
  // With 4 of the 5 seconds gone the close is refused, which Close() reports by returning false,
  // and the page stays up with "Close in 1".
  ASSERT_FALSE(ad->Close());
  EXPECT_EQ(ad->page()->FindText(sdk::HouseAdPage::kCountdownText)->text, "Close in 1");
  RunSeconds(1.0);
  EXPECT_NE(ad->page()->FindButton(sdk::HouseAdPage::kCloseButton), nullptr);
  EXPECT_TRUE(ad->Close());
  Run(1);
  EXPECT_EQ(journal_.back(), "closed");
}

TEST_F(LocalAdsTest, LearnMoreLeavesTheApplicationAndKeepsTheAdvertOnScreen) {
  auto ad = ads_.CreateRewardedAd("rewarded-1");
  Watch(*ad);
  LoadAndOpen(*ad);
  const sdk::ServicePage* page = sdk::ServicePage::Find(sdk::HouseAdPage::kRewardedPage);
  Click(page->FindButton(sdk::HouseAdPage::kLearnMoreButton));
  Run(1);
  EXPECT_EQ(journal_.back(), "leaving");
  EXPECT_TRUE(page->isOpen());
  RunSeconds(5.0);
  // The reward is paid as the countdown ends, with the page still open; no closed event follows
  // until the player closes it.
  EXPECT_EQ(journal_.back(), "reward Money 1");  // still running, still pays
}

TEST_F(LocalAdsTest, AShownAdvertMustBeLoadedAgainBeforeItShowsAgain) {
  auto owned = ads_.CreateRewardedAd("rewarded-1");
  auto* ad = static_cast<sdk::LocalRewardedAd*>(owned.get());
  Watch(*ad);
  LoadAndOpen(*ad);
  ad->Show();  // already on screen
  Run(1);
  EXPECT_EQ(journal_.back().rfind("failed to show: ", 0), 0u);
  // A rewarded advert may be closed at any moment, and the refused second show must not have
  // disturbed the one on screen.
  ASSERT_TRUE(ad->Close());
  Run(1);
  // The first show used up the load, so this one fails and must not open a page.
  ad->Show();
  Run(1);
  EXPECT_EQ(journal_.back().rfind("failed to show: ", 0), 0u);
  EXPECT_EQ(sdk::ServicePage::Find(sdk::HouseAdPage::kRewardedPage), nullptr);
  LoadAndOpen(*ad);
  EXPECT_EQ(journal_.back(), "opened");
  EXPECT_NE(sdk::ServicePage::Find(sdk::HouseAdPage::kRewardedPage), nullptr);
}

TEST_F(LocalAdsTest, TheGameMayReplaceTheAdvertFromItsOwnHandlers) {
  // The advert controller drops a closed advert and makes a new one inside the closed handler.
  std::unique_ptr<sdk::RewardedAd> ad = ads_.CreateRewardedAd("rewarded-1");
  int rewards = 0;
  int closes = 0;
  ad->onUserEarnedReward.Subscribe([&](const sdk::Reward&) { ++rewards; });
  ad->onAdClosed.Subscribe([&] {
    ++closes;
    // Destroys the advert whose closed event is being delivered, together with its handler list,
    // so the delivery must not depend on either afterwards.
    ad = ads_.CreateRewardedAd("rewarded-1");
    ad->LoadAd(sdk::AdRequest());
  });
  ad->onAdClosed.Subscribe([&] { ++closes; });  // the second handler still runs, from the snapshot
  ad->LoadAd(sdk::AdRequest());
  Seconds(0.5);
  ad->Show();
  Seconds(5.0);
  sdk::ServicePage* page = sdk::ServicePage::Find(sdk::HouseAdPage::kRewardedPage);
  Click(page->FindButton(sdk::HouseAdPage::kCloseButton));
  Frames(1);
  EXPECT_EQ(rewards, 1);
  // Both counts come from the first advert's two handlers; the replacement has none subscribed.
  EXPECT_EQ(closes, 2);
  Seconds(0.5);
  EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(LocalAdsTest, ADestroyedAdvertDeliversNothingMore) {
  auto ad = ads_.CreateRewardedAd("rewarded-1");
  Watch(*ad);
  ad->LoadAd(sdk::AdRequest());
  // The load is still pending here, so Destroy must drop its result as well as later events. The
  // object itself stays valid, and IsLoaded can still be asked.
  ad->Destroy();
  RunSeconds(1.0);
  EXPECT_TRUE(journal_.empty());
  EXPECT_FALSE(ad->IsLoaded());

  auto shown = ads_.CreateRewardedAd("rewarded-2");
  Watch(*shown);
  LoadAndOpen(*shown);
  shown->Destroy();  // the page goes with it, and the reward is never paid
  Run(1);
  EXPECT_EQ(sdk::ServicePage::Find(sdk::HouseAdPage::kRewardedPage), nullptr);
  RunSeconds(6.0);
  EXPECT_EQ(journal_, (Journal{"loaded", "opening", "opened"}));
  // Deleting an advert that was already destroyed must cause no second teardown, and the frame
  // after it must pass quietly.
  shown.reset();
  Run(1);
}

struct HeadlessCase {
  const char* name;
  bool rewarded;
  bool watchToEnd;
  double closedBy;  // seconds after the show
  Journal events;
};
void PrintTo(const HeadlessCase& c, std::ostream* os) { *os << c.name; }

class HeadlessAdvertTest : public LocalAdsTest, public testing::WithParamInterface<HeadlessCase> {};

TEST_P(HeadlessAdvertTest, FinishesByItselfWithoutAPage) {
  const HeadlessCase& c = GetParam();
  sdk::PageBuilder::SetHeadless(true);
  ads_.settings().headlessWatchToEnd = c.watchToEnd;
  std::unique_ptr<sdk::FullScreenAd> ad;
  if (c.rewarded) {
    ad = ads_.CreateRewardedAd("rewarded-1");
  } else {
    ad = ads_.CreateInterstitialAd("interstitial-1");
  }
  Watch(*ad);
  LoadAndOpen(*ad);
  EXPECT_TRUE(sdk::ServicePage::OpenPages().empty());
  // Brackets the finish: nothing 0.2 s before closedBy, everything 0.1 s after it. A skipped
  // rewarded advert has closedBy 2.5, half its length, so it is checked at about 2.3 s and 2.6 s.
  RunSeconds(c.closedBy - 0.2);
  EXPECT_EQ(journal_.back(), "opened");
  RunSeconds(0.3);
  Journal expected{"loaded", "opening", "opened"};
  expected.insert(expected.end(), c.events.begin(), c.events.end());
  EXPECT_EQ(journal_, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessAdvertTest,
    testing::Values(HeadlessCase{"RewardedWatched", true, true, 5.0, {"reward Money 1", "closed"}},
                    HeadlessCase{"RewardedSkipped", true, false, 2.5, {"closed"}},
                    HeadlessCase{"Interstitial", false, true, 5.0, {"closed"}}),
    [](const testing::TestParamInfo<HeadlessCase>& info) { return std::string(info.param.name); });

TEST(AdSettingsTest, ReadsTheProjectKeysAndKeepsNumbersInRange) {
  const auto project = *engine::ProjectSettings::FromJson(
      engine::Json::parse(R"({"scenes": ["Garage"], "settings": {
        "adInterstitialUnitId": "ca-inter", "adRewardedUnitId": "ca-reward", "adFillRate": 3,
        "adLatencySeconds": -1, "adErrorText": "offline", "adLengthSeconds": 15, "adHeadlessWatchToEnd": 0,
        "adRewardType": "Coins", "adRewardAmount": 2}})"),
      "project.json");
  const sdk::AdSettings s = sdk::AdSettings::FromProject(project);
  EXPECT_EQ(s.interstitialAdUnitId, "ca-inter");
  EXPECT_EQ(s.rewardedAdUnitId, "ca-reward");
  // Out-of-range numbers are pulled to the nearest limit rather than rejected: a fill rate of 3
  // becomes 1, and a latency of -1 becomes 0.
  EXPECT_EQ(s.fillRate, 1.0f);
  EXPECT_EQ(s.latencySeconds, 0.0f);
  EXPECT_EQ(s.errorText, "offline");
  EXPECT_EQ(s.lengthSeconds, 15.0f);
  EXPECT_FALSE(s.headlessWatchToEnd);
  EXPECT_EQ(s.rewardType, "Coins");
  EXPECT_EQ(s.rewardAmount, 2.0);
  // A project with no settings block must give the built-in defaults, including a usable
  // interstitial unit id.
  const sdk::AdSettings defaults =
      sdk::AdSettings::FromProject(*engine::ProjectSettings::FromJson(engine::Json::parse(R"({"scenes": ["Garage"]})"), "p"));
  EXPECT_EQ(defaults.fillRate, sdk::AdSettings().fillRate);
  EXPECT_FALSE(defaults.interstitialAdUnitId.empty());
}

}  // namespace
