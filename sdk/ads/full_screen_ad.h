// FullScreenAd: what the interstitial and the rewarded advert share. Made for one ad unit id, loaded
// with a request, shown at most once per load. Every event reaches the game on the main thread in a
// later dispatch than the call that caused it, so handlers may be attached right after LoadAd.
#pragma once

#include <string>

#include "sdk/ads/ad_event.h"
#include "sdk/ads/ad_request.h"

namespace sdk {

class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  virtual const std::string& adUnitId() const = 0;
  /// Starts a load; loaded or failed-to-load follows. A shown advert must be loaded again before
  /// it can be shown again.
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  /// Shows the loaded advert full screen (opening, opened, later closed); without one loaded,
  /// failed-to-show follows.
  virtual void Show() = 0;
  /// Takes the advert off the screen and drops everything still due: no event follows.
  virtual void Destroy() = 0;

  AdEvent<> onAdLoaded;
  AdEvent<std::string> onAdFailedToLoad;
  AdEvent<> onAdOpening;
  AdEvent<> onAdOpened;
  AdEvent<> onAdClosed;
  AdEvent<std::string> onAdFailedToShow;
  /// The player pressed the advert's install button; the SDK would open the store now.
  AdEvent<> onAdLeavingApplication;

 protected:
  FullScreenAd() = default;
};

}  // namespace sdk
