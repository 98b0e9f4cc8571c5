/*
 * Keeps a rewarded and an interstitial advert across scene loads and turns the SDK's events into
 * money, scene changes and analytics entries. Awake lets the first controller register itself in
 * StaticScript and create both adverts; the Attach functions route their events to the Handle
 * methods, and BuildingADS puts a fresh advert in place after a close or a first failed load. The
 * rewarded handlers share garageAskedForShow_, so the order in which they pay, load the garage and
 * change that flag matters.
 */
#include "game/services/ads.h"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/reflect/type_registry.h"
#include "game/state/balance_display.h"
#include "game/state/static_script.h"
#include "sdk/ads/ad_request.h"
#include "sdk/ads/mobile_ads.h"
#include "sdk/analytics/analytics.h"

namespace game {

VORNHAUL_COMPONENT(ADS, engine::Behaviour) {
  VORNHAUL_FIELD(interstitialAdFailedToLoad);
  VORNHAUL_FIELD(rewardedAdFailedToLoad);
  VORNHAUL_METHOD(ShowInterstitialADS);
  VORNHAUL_METHOD(ShowADS);
  VORNHAUL_METHOD(BuildingADS);
}

namespace {

constexpr const char* kGarageScene = "Garage";

void Log(const char* event, const char* parameter, const std::string& value) {
  if (sdk::Analytics* analytics = sdk::Analytics::Get()) analytics->LogEvent(event, {parameter, value});
}

const char* TrueOrFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

ADS::~ADS() = default;

// The unique_ptr members cannot be copied, so the copy is written out by hand. The private members
// are left out as well: the copy starts with paidOut_ at 0 and garageAskedForShow_ false.
ADS::ADS(const ADS& other)
    : engine::Behaviour(other),
      curADSType(other.curADSType),
      interstitialAdFailedToLoad(other.interstitialAdFailedToLoad),
      rewardedAdFailedToLoad(other.rewardedAdFailedToLoad) {}

void ADS::Awake() {
  // A later load of the garage brings a copy of the controller; the first one keeps serving.
  if (StaticScript::firstStartADS) {
    Destroy(&gameObject());
    return;
  }
  Register();
}

void ADS::Register() {
  StaticScript::ADS = this;
  // Set before the service is looked up, so a controller that finds no service still counts as the
  // first one and later copies remove themselves. Its adverts then stay null, which the show
  // methods and RewardedLoaded test for.
  StaticScript::firstStartADS = true;
  DontDestroyOnLoad(&gameObject());
  sdk::MobileAds* service = sdk::MobileAds::Get();
  if (service == nullptr) {
    engine::Log::Warn("ADS: no advertisement service; no advertisement will be shown");
    return;
  }
  rewardedADS = service->CreateRewardedAd(service->RewardedAdUnitId());
  interstitialAds = service->CreateInterstitialAd(service->InterstitialAdUnitId());
  service->Initialize([](bool) {});
  // Outcomes of these loads reach the handlers attached just below: the SDK raises nothing inside
  // the call that asked.
  if (!rewardedADS->IsLoaded()) rewardedADS->LoadAd(sdk::AdRequest());
  if (!interstitialAds->IsLoaded()) interstitialAds->LoadAd(sdk::AdRequest());
  AttachRewarded();
  AttachInterstitial();
}

void ADS::AttachRewarded() {
  // The handlers capture a bare this, so they are valid only while this controller lives. It owns
  // the advert they are attached to and is kept across scene loads.
  sdk::RewardedAd& ad = *rewardedADS;
  ad.onAdLoaded.Subscribe([this] { HandleRewardedAdLoaded(); });
  ad.onAdFailedToLoad.Subscribe([this](std::string message) { HandleRewardedAdFailedToLoad(message); });
  ad.onAdOpening.Subscribe([this] { HandleRewardedAdOpening(); });
  ad.onAdFailedToShow.Subscribe([this](std::string message) { HandleRewardedAdFailedToShow(message); });
  ad.onUserEarnedReward.Subscribe([this](sdk::Reward reward) { HandleUserEarnedReward(reward); });
  ad.onAdClosed.Subscribe([this] { HandleRewardedAdClosed(); });
}

void ADS::AttachInterstitial() {
  sdk::InterstitialAd& ad = *interstitialAds;
  ad.onAdFailedToLoad.Subscribe([this](std::string message) { HandleOnAdFailedToLoad(message); });
  ad.onAdOpened.Subscribe([this] { HandleOnAdOpened(); });
  ad.onAdClosed.Subscribe([this] { HandleOnAdClosed(); });
  ad.onAdLeavingApplication.Subscribe([this] { HandleOnAdLeavingApplication(); });
  ad.onAdLoaded.Subscribe([this] { HandleOnAdLoaded(); });
}

// Without a service it returns before touching the present adverts. A new advert starts with no
// handlers, so each replacement has to be attached again or its events would go unheard.
void ADS::BuildingADS(bool interstitial) {
  sdk::MobileAds* service = sdk::MobileAds::Get();
  if (service == nullptr) return;
  // The advert replaced may be the one whose event is being handled: it is dropped only after
  // the new one is in place, and nothing of it is touched afterwards.
  if (interstitial) {
    std::unique_ptr<sdk::InterstitialAd> old = std::move(interstitialAds);
    if (old) old->Destroy();
    interstitialAds = service->CreateInterstitialAd(service->InterstitialAdUnitId());
    interstitialAds->LoadAd(sdk::AdRequest());
    AttachInterstitial();
  } else {
    std::unique_ptr<sdk::RewardedAd> old = std::move(rewardedADS);
    if (old) old->Destroy();
    rewardedADS = service->CreateRewardedAd(service->RewardedAdUnitId());
    rewardedADS->LoadAd(sdk::AdRequest());
    AttachRewarded();
  }
}

bool ADS::RewardedLoaded() {
  const ADS* ads = StaticScript::ADS.get();
  return ads != nullptr && ads->rewardedADS != nullptr && ads->rewardedADS->IsLoaded();
}

void ADS::ShowInterstitialADS() {
  const bool loaded = interstitialAds != nullptr && interstitialAds->IsLoaded();
  Log(kShowInterstitialEvent, kRewardedStatus, TrueOrFalse(loaded));
  if (loaded) interstitialAds->Show();
}

void ADS::ShowADS(int ADSType) {
  curADSType = static_cast<ADS::ADSType>(ADSType);
  const bool loaded = rewardedADS != nullptr && rewardedADS->IsLoaded();
  Log(kShowRewardedEvent, kRewardedStatus, TrueOrFalse(loaded));
  if (loaded) rewardedADS->Show();
}

bool ADS::RetryAfterFailure(int& failures, const std::string& message, bool interstitial) {
  ++failures;
  // A first failure makes the count 1, logs the message and builds a new advert. A second in a row
  // makes it 2 and stops here, with neither a log entry nor a new load. The loaded handlers set
  // the count back to 0, which earns the next failure its retry.
  if (failures == kMostFailedLoads) return false;
  Log(interstitial ? kInterstitialEvent : kRewardedEvent, interstitial ? kInterstitialStatus : kRewardedStatus, message);
  BuildingADS(interstitial);
  return true;
}

void ADS::HandleOnAdLoaded() {
  Log(kInterstitialEvent, kInterstitialStatus, "AdLoaded");
  interstitialAdFailedToLoad = 0;
}

void ADS::HandleOnAdFailedToLoad(const std::string& message) {
  RetryAfterFailure(interstitialAdFailedToLoad, message, true);
}

void ADS::HandleOnAdOpened() { Log(kInterstitialEvent, kInterstitialStatus, "AdOpened"); }

void ADS::HandleOnAdClosed() {
  Log(kInterstitialEvent, kInterstitialStatus, "AdClosed");
  // The closed advert is replaced at once, which gives the next one time to load before
  // ShowInterstitialADS is called again.
  BuildingADS(true);
}

void ADS::HandleOnAdLeavingApplication() { Log(kInterstitialEvent, kInterstitialStatus, "AdLeavingApplication"); }

void ADS::HandleRewardedAdLoaded() {
  Log(kRewardedEvent, kRewardedStatus, "AdLoaded");
  rewardedAdFailedToLoad = 0;
}

void ADS::HandleRewardedAdFailedToLoad(const std::string& message) {
  RetryAfterFailure(rewardedAdFailedToLoad, message, false);
}

void ADS::HandleRewardedAdOpening() {
  // Each show starts with the flag down. A reward event that came after the previous advert's
  // closing would have left it up, and this show would then never load the garage.
  garageAskedForShow_ = false;
  Log(kRewardedEvent, kRewardedStatus, "AdOpening");
}

// With 500 as the last claimed money, Pay gets 1000 here and 500 more on closing. The product is
// worked in 64 bits and capped at the int maximum: 1500000000 would give 3000000000, which does
// not fit.
void ADS::HandleUserEarnedReward(const sdk::Reward&) {
  // The bonus on top of what closing the advert pays: the run's total twice more, doubled.
  Pay(static_cast<int>(std::min<std::int64_t>(2 * std::int64_t(StaticScript::lastClaimedMoney), 2147483647)));
  // The flag goes up after this call because LoadGarage does nothing while it is set. Once up, it
  // makes the closing handler pay without loading the scene again.
  LoadGarage();
  garageAskedForShow_ = true;
  BalanceDisplay::RefreshInScene();
  if (sdk::Analytics* analytics = sdk::Analytics::Get()) analytics->LogEvent(kRewardEarnedEvent);
}

void ADS::HandleRewardedAdClosed() {
  // Closing pays whether or not a reward was earned, and loads the garage if the reward handler
  // has not. The flag is lowered after this call: lowered before, it would let the garage load
  // twice.
  PayAndLeave(StaticScript::lastClaimedMoney);
  garageAskedForShow_ = false;
  BuildingADS(false);
  Log(kRewardedEvent, kRewardedStatus, "AdClosed");
}

void ADS::HandleRewardedAdFailedToShow(const std::string& message) {
  // No new advert is asked for: the one that failed stays until the process restarts.
  PayAndLeave(StaticScript::lastClaimedMoney);
  garageAskedForShow_ = false;
  Log(kRewardedEvent, kRewardedStatus, message);
}

void ADS::Pay(int money) {
  StaticScript::AddMoney(money);
  // The tally adds what Credited makes of the amount, not the bare argument, so that paidOut()
  // speaks of the balance and not of the undoubled money.
  paidOut_ += StaticScript::Credited(money);
}

void ADS::PayAndLeave(int money) {
  Pay(money);
  LoadGarage();
}

void ADS::LoadGarage() {
  if (garageAskedForShow_) return;
  if (engine::SceneManager* scenes = engine::SceneManager::Get()) scenes->LoadScene(kGarageScene);
}

}  // namespace game
