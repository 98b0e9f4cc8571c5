/*
 * Creates adverts that share one log with the service, so their calls join its journal, the Latest
 * lookups can find them, and the log outlives the service while an advert still holds it.
 */
#include "sdk/ads/recording_mobile_ads.h"

#include <utility>

namespace sdk {
namespace {

template <class T>
T* Latest(const std::vector<FullScreenAd*>& live) {
  // Searches from the newest end, skipping the other kind: with an interstitial, then a rewarded
  // advert live, LatestInterstitial passes over the second.
  for (auto it = live.rbegin(); it != live.rend(); ++it)
    if (auto* ad = dynamic_cast<T*>(*it)) return ad;
  return nullptr;
}

}  // namespace

RecordingMobileAds::RecordingMobileAds() : log_(std::make_shared<RecordingAdLog>()) {}

RecordingMobileAds::~RecordingMobileAds() = default;

void RecordingMobileAds::Initialize(std::function<void(bool ready)> onComplete) {
  log_->calls.push_back("Initialize");
  if (!onComplete) return;
  // Copied now, so a later SetInitializeResult does not change this answer.
  const bool ready = ready_;
  dispatch_.Post([onComplete = std::move(onComplete), ready] { onComplete(ready); });
}

std::unique_ptr<InterstitialAd> RecordingMobileAds::CreateInterstitialAd(std::string adUnitId) {
  log_->calls.push_back("CreateInterstitialAd " + adUnitId);
  return std::make_unique<RecordingInterstitialAd>(std::move(adUnitId), log_);
}

std::unique_ptr<RewardedAd> RecordingMobileAds::CreateRewardedAd(std::string adUnitId) {
  log_->calls.push_back("CreateRewardedAd " + adUnitId);
  return std::make_unique<RecordingRewardedAd>(std::move(adUnitId), log_);
}

RecordingInterstitialAd* RecordingMobileAds::LatestInterstitial() const { return Latest<RecordingInterstitialAd>(log_->live); }

RecordingRewardedAd* RecordingMobileAds::LatestRewarded() const { return Latest<RecordingRewardedAd>(log_->live); }

void RecordingMobileAds::FinishLoadsAutomatically(bool fill) {
  // LoadAd reads these when called; a load already pending still needs FinishLoad.
  log_->autoFinishLoads = true;
  log_->autoFill = fill;
}

}  // namespace sdk
