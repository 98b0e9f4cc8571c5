// ADS: the advertising controller. One lives for the whole process (the garage scene carries it;
// a copy made by a later load of the garage removes itself): it keeps an interstitial and a
// rewarded advertisement loaded, retries a failed load once, pays the rewarded ×2 out of the last
// run's money and reports every advertisement event to analytics. The garage calls
// ShowInterstitialADS; the results panel shows rewardedADS directly.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "sdk/ads/interstitial_ad.h"
#include "sdk/ads/rewarded_ad.h"

namespace game {

class ADS : public engine::Behaviour {
 public:
  enum class ADSType : std::int32_t { Money = 1 };

  // The analytics event names and values, as the reports read them.
  static constexpr const char* kInterstitialEvent = "interstitialAds";
  static constexpr const char* kInterstitialStatus = "interstitialAdsStatus";
  static constexpr const char* kRewardedEvent = "RewardedAds";
  static constexpr const char* kRewardedStatus = "RewardedAdsStatus";
  static constexpr const char* kShowInterstitialEvent = "ShowInterstitialADS";
  static constexpr const char* kShowRewardedEvent = "ShowRewardedAds";
  static constexpr const char* kRewardEarnedEvent = "AddMoneyADSX2";
  /// Failed loads in a row after which a kind is not asked for again in this process.
  static constexpr int kMostFailedLoads = 2;

  /// The current rewarded advertisement; the results panel asks whether it is loaded and shows it.
  std::unique_ptr<sdk::RewardedAd> rewardedADS;
  std::unique_ptr<sdk::InterstitialAd> interstitialAds;
  /// The reward asked for by the last ShowADS.
  ADSType curADSType = ADSType::Money;
  /// Failed loads of each kind since its last successful one.
  int interstitialAdFailedToLoad = 0;
  int rewardedAdFailedToLoad = 0;

  ADS() = default;
  ~ADS() override;
  /// A copy (the controller's object instantiated) starts with no adverts of its own.
  ADS(const ADS& other);

  /// Logs the attempt and shows the interstitial if one is loaded.
  void ShowInterstitialADS();
  /// Remembers the reward kind, logs the attempt and shows the rewarded advertisement if loaded.
  void ShowADS(int ADSType);
  /// Replaces the advertisement of one kind by a fresh one and starts loading it.
  void BuildingADS(bool interstitial);
  /// Whether a rewarded advertisement is loaded now (none without a controller).
  static bool RewardedLoaded();
  /// What the rewarded adverts have credited to the balance in this process, doubled as every gain
  /// is: the report of what was played adds it to the run it paid out.
  std::int64_t paidOut() const { return paidOut_; }

  // The advertisement SDK's events.
  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const std::string& message);
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  void HandleOnAdLeavingApplication();
  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const std::string& message);
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(const std::string& message);
  void HandleUserEarnedReward(const sdk::Reward& reward);
  void HandleRewardedAdClosed();

 protected:
  void Awake() override;

 private:
  void Register();
  void AttachRewarded();
  void AttachInterstitial();
  /// One failed load of a kind: counted, and retried unless it is the second in a row.
  bool RetryAfterFailure(int& failures, const std::string& message, bool interstitial);
  /// Pays `money` (doubled, as every gain) and goes back to the garage.
  void PayAndLeave(int money);
  /// Asks for the garage unless the show's earlier event already brought it up: the earned reward
  /// and the closing of one advert must not count as two garage starts.
  void LoadGarage();

  /// Credits `money` (doubled, as every gain) and counts it in paidOut_.
  void Pay(int money);

  /// The garage scene that the show in progress has already asked for.
  bool garageAskedForShow_ = false;
  std::int64_t paidOut_ = 0;
};

}  // namespace game
