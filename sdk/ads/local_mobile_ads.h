// LocalMobileAds: the advert service that works offline on this machine. It serves the game's own
// house adverts: loads fill by the settings' fill rate after their latency, shown adverts are
// in-game pages. The program makes one at start from AdSettings and the game's seeded random
// numbers, and installs it (MobileAds::Get()).
#pragma once

#include <memory>

#include "engine/core/random.h"
#include "sdk/ads/ad_settings.h"
#include "sdk/ads/local_ad.h"
#include "sdk/ads/mobile_ads.h"
#include "sdk/pages/service_dispatch.h"

namespace sdk {

class LocalMobileAds final : public MobileAds {
 public:
  /// `random` decides which loads fill; the caller keeps it alive as long as any advert.
  LocalMobileAds(AdSettings settings, engine::Random& random);
  ~LocalMobileAds() override;

  void Initialize(std::function<void(bool ready)> onComplete) override;
  std::unique_ptr<InterstitialAd> CreateInterstitialAd(std::string adUnitId) override;
  std::unique_ptr<RewardedAd> CreateRewardedAd(std::string adUnitId) override;
  std::string InterstitialAdUnitId() const override { return context_->settings.interstitialAdUnitId; }
  std::string RewardedAdUnitId() const override { return context_->settings.rewardedAdUnitId; }

  /// Changes apply to every advert's later loads and shows.
  AdSettings& settings() { return context_->settings; }

 private:
  std::shared_ptr<LocalAdContext> context_;
  ServiceDispatch dispatch_;
};

}  // namespace sdk
