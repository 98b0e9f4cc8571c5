// The results panel's ×2 button: pressable while a rewarded advertisement is loaded, never before
// the run's money is counted; a press shows the advertisement, whose end pays the run out.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "game/services/ads.h"
#include "run_fixture.h"
#include "sdk/ads/recording_mobile_ads.h"

namespace {

using level_test::RunBench;

struct X2Bench {
  X2Bench() {
    // The controller outlives the level, as the garage's does.
    engine::GameObject::Create("ADS")->AddComponent<game::ADS>();
  }
  engine::Button& X2() { return *bench.manager().ADSButtonX2->GetComponent<engine::Button>(); }
  sdk::RecordingRewardedAd& Rewarded() { return *ads.LatestRewarded(); }

  sdk::RecordingMobileAds ads;
  engine::Service<sdk::MobileAds>::Scope adsScope{ads};
  RunBench bench;
};

TEST(GameManagerX2, TheButtonWaitsForTheMoneyAndForALoadedAdvert) {
  X2Bench x2;
  x2.bench.Start();
  x2.bench.Steps(1);
  x2.Rewarded().FinishLoad(true);
  x2.bench.Seconds(0.5);
  x2.bench.manager().Finish(game::GameEndState::Finish);
  x2.bench.Steps(2);
  EXPECT_FALSE(x2.X2().interactable()) << "loaded, but the run's money is not counted yet";
  x2.bench.manager().GarageADS();
  EXPECT_FALSE(game::StaticScript::lastGameADSActivete) << "a wired call before the count does nothing";
  x2.bench.UntilResults();
  EXPECT_TRUE(x2.X2().interactable());

  // An advert that goes away takes the button with it; one that loads while the panel is up brings it back.
  x2.ads.LatestRewarded()->Destroy();
  x2.bench.Steps(1);
  EXPECT_FALSE(x2.X2().interactable());
  x2.bench.manager().GarageADS();
  EXPECT_FALSE(game::StaticScript::lastGameADSActivete);
  game::StaticScript::ADS->BuildingADS(false);
  x2.bench.Steps(1);
  EXPECT_FALSE(x2.X2().interactable());
  x2.Rewarded().FinishLoad(true);
  x2.bench.Steps(2);
  EXPECT_TRUE(x2.X2().interactable());
}

TEST(GameManagerX2, APressShowsTheAdvertWhichPaysSixTimesTheTotalWhenWatched) {
  X2Bench x2;
  x2.bench.Start();
  x2.bench.Steps(1);
  x2.Rewarded().FinishLoad(true);
  x2.bench.manager().timer = 0;
  x2.bench.rewards().time = 0.0f;
  x2.bench.rewards().distance = 0.0f;
  x2.bench.rewards().zombie = 0.0f;
  x2.bench.rewards().airTime = 0.0f;
  x2.bench.Seconds(0.5);
  x2.bench.manager().Finish(game::GameEndState::Finish);
  x2.bench.UntilResults();
  x2.bench.manager().totalMoney = 50;
  game::StaticScript::lastClaimedMoney = 50;
  x2.ads.ClearCalls();
  x2.bench.manager().GarageADS();
  EXPECT_TRUE(game::StaticScript::lastGameADSActivete);
  EXPECT_EQ(x2.ads.calls(), (std::vector<std::string>{"Show rewarded-unit"}));
  EXPECT_FALSE(x2.X2().interactable()) << "pressed once";
  x2.bench.manager().Garage();
  EXPECT_EQ(x2.bench.store().GetInt("Money"), 0) << "the garage button no longer pays once the advert is on";
  x2.bench.Steps(1);
  x2.Rewarded().FinishShow(true);
  x2.bench.Steps(3);
  EXPECT_EQ(x2.bench.store().GetInt("Money"), 300);
  EXPECT_EQ(x2.bench.runtime().scenes().activeSceneName(), "Garage");
}

}  // namespace
