// LocalAd: an advert of the local advert service, one template for both kinds. A load fills or not
// by the settings' fill rate after their latency, on the engine clock; a shown advert is a house
// advert page (HouseAdPage) that runs for the settings' length. In headless runs there is no page
// and the advert finishes by itself.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "sdk/ads/ad_settings.h"
#include "sdk/ads/interstitial_ad.h"
#include "sdk/ads/rewarded_ad.h"
#include "sdk/pages/service_dispatch.h"
#include "sdk/pages/service_page.h"

namespace sdk {

/// What every advert of one local service shares: the settings (changes apply to later loads and
/// shows) and the random numbers that decide fills, owned by the program.
struct LocalAdContext {
  AdSettings settings;
  engine::Random* random = nullptr;
};

template <class Base>
class LocalAd final : public Base {
 public:
  static constexpr bool kRewarded = std::is_base_of_v<RewardedAd, Base>;

  LocalAd(std::string adUnitId, std::shared_ptr<LocalAdContext> context);
  ~LocalAd() override;

  const std::string& adUnitId() const override { return adUnitId_; }
  void LoadAd(const AdRequest& request) override;
  bool IsLoaded() const override { return state_ == State::Loaded; }
  void Show() override;
  void Destroy() override;

  /// What the page's buttons do. Close is refused (false) for an interstitial whose countdown has
  /// not run out, as its page offers no close button then.
  bool Close();
  void LearnMore();
  bool isShowing() const { return state_ == State::Showing; }
  /// The page on screen, or null (headless, or not showing).
  ServicePage* page() const { return page_.get(); }

 private:
  enum class State { Idle, Loading, Loaded, Showing, Shown, Destroyed };
  /// Once per dispatch while showing; false when the show is over.
  bool Tick();
  void Finish();
  void TakeDownPage();

  std::string adUnitId_;
  std::shared_ptr<LocalAdContext> context_;
  State state_ = State::Idle;
  double shownAt_ = 0.0;
  double length_ = 0.0;
  bool watched_ = false;
  engine::Ref<ServicePage> page_;
  ServiceDispatch dispatch_;
};

extern template class LocalAd<InterstitialAd>;
extern template class LocalAd<RewardedAd>;
using LocalInterstitialAd = LocalAd<InterstitialAd>;
using LocalRewardedAd = LocalAd<RewardedAd>;

}  // namespace sdk
