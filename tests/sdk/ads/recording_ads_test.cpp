/*
 * Tests the recording adverts, where nothing finishes until the test says so, or until automatic
 * loads are switched on. The fixture plays the game's part through Build, which runs again from
 * its own closed handler, so each closed advert leaves a new one loading. Results set by the test
 * are queued and reach the handlers only when a frame runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sdk/ads/recording_mobile_ads.h"
#include "sdk/pages/service_harness.h"

namespace {

using Journal = std::vector<std::string>;

class RecordingAdsTest : public test::ServiceTest {
 protected:
  // What the game's advert controller does with a rewarded advert: load it, and make a fresh one
  // once the shown one closes.
  void Build() {
    rewarded_ = ads_.CreateRewardedAd("rewarded-unit");
    // Loading before subscribing loses nothing, because events wait for a frame and the handlers
    // below are in place by then.
    rewarded_->LoadAd(sdk::AdRequest());
    rewarded_->onAdLoaded.Subscribe([this] { events_.push_back("loaded"); });
    rewarded_->onAdFailedToLoad.Subscribe([this](const std::string& m) { events_.push_back("failed " + m); });
    rewarded_->onAdOpening.Subscribe([this] { events_.push_back("opening"); });
    rewarded_->onUserEarnedReward.Subscribe([this](const sdk::Reward&) { events_.push_back("reward"); });
    rewarded_->onAdFailedToShow.Subscribe([this](const std::string&) { events_.push_back("failed to show"); });
    rewarded_->onAdClosed.Subscribe([this] {
      events_.push_back("closed");
      // Replaces rewarded_ and so destroys the advert that is delivering this event; the journal
      // entry is therefore written first.
      Build();
    });
  }
  sdk::RecordingMobileAds ads_;
  std::unique_ptr<sdk::RewardedAd> rewarded_;
  Journal events_;
};

TEST_F(RecordingAdsTest, TheTestFinishesWhatTheGameStarted) {
  Build();
  sdk::RecordingRewardedAd* ad = ads_.LatestRewarded();
  ASSERT_EQ(ad, rewarded_.get());
  EXPECT_TRUE(ad->loadPending());
  ad->FinishLoad(true);
  EXPECT_TRUE(events_.empty());  // events still wait for the dispatch, as the real ones do
  Frames(1);
  EXPECT_TRUE(rewarded_->IsLoaded());
  rewarded_->Show();
  // The load is used up as soon as Show is called, before any event is delivered.
  EXPECT_FALSE(rewarded_->IsLoaded());
  ASSERT_TRUE(ad->FinishShow(/*watchedToEnd=*/true));
  Frames(1);
  EXPECT_EQ(events_, (Journal{"loaded", "opening", "reward", "closed"}));
  // The closed handler replaced the advert; the new one is loading.
  ASSERT_NE(ads_.LatestRewarded(), nullptr);
  // The old advert is gone, so ad is only compared, never followed. The new one was created before
  // the old was released, so their addresses differ.
  EXPECT_NE(ads_.LatestRewarded(), ad);
  EXPECT_TRUE(ads_.LatestRewarded()->loadPending());
  EXPECT_EQ(ads_.calls(), (Journal{"CreateRewardedAd rewarded-unit", "LoadAd rewarded-unit", "Show rewarded-unit",
                                   "CreateRewardedAd rewarded-unit", "LoadAd rewarded-unit"}));
}

TEST_F(RecordingAdsTest, LoadsCanFinishByThemselvesAndShowsCanFail) {
  // Set before Build, which starts a load at once.
  ads_.FinishLoadsAutomatically(false);
  Build();
  Frames(1);
  EXPECT_EQ(events_, Journal{"failed No fill"});
  rewarded_->Show();
  Frames(1);
  EXPECT_EQ(events_.back(), "failed to show");
  ads_.FinishLoadsAutomatically(true);
  rewarded_->LoadAd(sdk::AdRequest());
  Frames(2);
  ASSERT_TRUE(rewarded_->IsLoaded());
  rewarded_->Show();
  ads_.LatestRewarded()->FinishShow(/*watchedToEnd=*/false);
  Frames(1);
  // The last close runs Build again, but the new load's event is not due within that same frame.
  EXPECT_EQ(events_, (Journal{"failed No fill", "failed to show", "loaded", "opening", "closed"}));
}

}  // namespace
