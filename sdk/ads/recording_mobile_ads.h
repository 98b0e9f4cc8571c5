// RecordingMobileAds: the advert service for the game's tests. It records every call in one journal
// ("Initialize", "CreateRewardedAd rewarded-1", "LoadAd rewarded-1", "Show ..."), and hands the
// test the adverts the game made so it can finish their loads and shows by hand.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/ads/mobile_ads.h"
#include "sdk/ads/recording_ad.h"
#include "sdk/pages/service_dispatch.h"

namespace sdk {

class RecordingMobileAds final : public MobileAds {
 public:
  RecordingMobileAds();
  ~RecordingMobileAds() override;

  void Initialize(std::function<void(bool ready)> onComplete) override;
  std::unique_ptr<InterstitialAd> CreateInterstitialAd(std::string adUnitId) override;
  std::unique_ptr<RewardedAd> CreateRewardedAd(std::string adUnitId) override;
  std::string InterstitialAdUnitId() const override { return interstitialAdUnitId; }
  std::string RewardedAdUnitId() const override { return rewardedAdUnitId; }

  /// What the service answers for the account's ad unit ids.
  std::string interstitialAdUnitId = "interstitial-unit";
  std::string rewardedAdUnitId = "rewarded-unit";

  const std::vector<std::string>& calls() const { return log_->calls; }
  void ClearCalls() { log_->calls.clear(); }
  /// The newest advert of the kind that the game still holds, or null.
  RecordingInterstitialAd* LatestInterstitial() const;
  RecordingRewardedAd* LatestRewarded() const;
  /// Every later load finishes by itself in the next dispatch, filled or not.
  void FinishLoadsAutomatically(bool fill);
  /// What Initialize reports (true unless changed).
  void SetInitializeResult(bool ready) { ready_ = ready; }

 private:
  std::shared_ptr<RecordingAdLog> log_;
  bool ready_ = true;
  ServiceDispatch dispatch_;
};

}  // namespace sdk
