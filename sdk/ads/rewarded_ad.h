// RewardedAd: a full-screen advert the player chooses to watch for a reward (the results panel's
// ×2 button). It can be closed at any time, but only one watched to the end earns its reward,
// raised before closed.
#pragma once

#include <string>

#include "sdk/ads/full_screen_ad.h"

namespace sdk {

struct Reward {
  std::string type;
  double amount = 0.0;
};

class RewardedAd : public FullScreenAd {
 public:
  AdEvent<Reward> onUserEarnedReward;

 protected:
  RewardedAd() = default;
};

}  // namespace sdk
