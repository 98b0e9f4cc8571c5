// InterstitialAd: a full-screen advert between screens (the garage offers one now and then); it can
// be closed once its countdown has run out.
#pragma once

#include "sdk/ads/full_screen_ad.h"

namespace sdk {

class InterstitialAd : public FullScreenAd {
 protected:
  InterstitialAd() = default;
};

}  // namespace sdk
