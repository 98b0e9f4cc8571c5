/*
 * Creates adverts that share one settings object with the service, so a change made there reaches
 * adverts already handed out.
 */
#include "sdk/ads/local_mobile_ads.h"

#include <utility>

namespace sdk {

LocalMobileAds::LocalMobileAds(AdSettings settings, engine::Random& random)
    : context_(std::make_shared<LocalAdContext>()) {
  settings.Clamp();
  context_->settings = std::move(settings);
  context_->random = &random;
}

LocalMobileAds::~LocalMobileAds() = default;

void LocalMobileAds::Initialize(std::function<void(bool ready)> onComplete) {
  if (!onComplete) return;
  // Posted although the answer is already known, so the callback does not run inside Initialize.
  dispatch_.Post([onComplete = std::move(onComplete)] { onComplete(true); });
}

std::unique_ptr<InterstitialAd> LocalMobileAds::CreateInterstitialAd(std::string adUnitId) {
  // Shared ownership keeps the context valid for an advert that outlives the service.
  return std::make_unique<LocalInterstitialAd>(std::move(adUnitId), context_);
}

std::unique_ptr<RewardedAd> LocalMobileAds::CreateRewardedAd(std::string adUnitId) {
  return std::make_unique<LocalRewardedAd>(std::move(adUnitId), context_);
}

}  // namespace sdk
