// MobileAds: the advertising service as the game sees it: initialise once, then make interstitial
// and rewarded adverts for ad unit ids. The program makes one (the local stand-in, or a recording
// one in tests) and installs it; the game's advert controller reaches it through Get().
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/service.h"
#include "sdk/ads/interstitial_ad.h"
#include "sdk/ads/rewarded_ad.h"

namespace sdk {

/// Game code reaches the program's service through MobileAds::Get() (null when none is installed); the
/// program installs it with a Service<MobileAds>::Scope for its run, tests their recorder.
class MobileAds : public engine::Service<MobileAds> {
 public:
  virtual ~MobileAds() = default;

  /// `onComplete` runs on the main thread once the service is ready (true) or cannot be (false).
  /// Adverts may be loaded before that.
  virtual void Initialize(std::function<void(bool ready)> onComplete) = 0;
  virtual std::unique_ptr<InterstitialAd> CreateInterstitialAd(std::string adUnitId) = 0;
  virtual std::unique_ptr<RewardedAd> CreateRewardedAd(std::string adUnitId) = 0;
  /// The game's ad unit ids, one per kind: settings of the account the adverts are served for.
  virtual std::string InterstitialAdUnitId() const = 0;
  virtual std::string RewardedAdUnitId() const = 0;
};

}  // namespace sdk
