// HouseAdPage: the full-screen page a local advert shows: one of the game's own house adverts, with
// a countdown, a close button and a "Learn more" button. An interstitial's close button appears
// when the countdown has run out; a rewarded advert can be closed at any time and its countdown
// says when the reward is earned.
#pragma once

#include <functional>

#include "sdk/pages/service_page.h"

namespace sdk {

class HouseAdPage {
 public:
  /// Object names on the page, for the game's tests and the inspector.
  static constexpr const char* kInterstitialPage = "InterstitialAdPage";
  static constexpr const char* kRewardedPage = "RewardedAdPage";
  static constexpr const char* kCloseButton = "Close";
  static constexpr const char* kLearnMoreButton = "LearnMore";
  static constexpr const char* kCountdownText = "Countdown";

  /// Opens the page with its countdown at `seconds`; the buttons call `close` and `learnMore`.
  static ServicePage* Open(bool rewarded, double seconds, std::function<void()> close, std::function<void()> learnMore);
  /// Shows the seconds left (rounded up); at 0 an interstitial's close button appears and a
  /// rewarded advert says its reward is earned.
  static void ShowCountdown(ServicePage& page, bool rewarded, double secondsLeft);
};

}  // namespace sdk
