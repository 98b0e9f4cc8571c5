/*
 * Runs one advert through its life: idle, loading, loaded, showing, shown, with destroyed as the
 * end. Each public call checks the state first, and a call that does not fit is ignored, refused
 * or answered by a failure event. Outcomes go through the dispatcher rather than being raised
 * inside the call. While showing, a per-frame tick drives the countdown, the reward and the
 * headless ending.
 */
#include "sdk/ads/local_ad.h"

#include <utility>

#include "engine/core/log.h"
#include "sdk/ads/house_ad_page.h"
#include "sdk/pages/page_builder.h"

namespace sdk {

template <class Base>
LocalAd<Base>::LocalAd(std::string adUnitId, std::shared_ptr<LocalAdContext> context)
    : adUnitId_(std::move(adUnitId)), context_(std::move(context)) {}

template <class Base>
LocalAd<Base>::~LocalAd() {
  TakeDownPage();
}

template <class Base>
void LocalAd<Base>::LoadAd(const AdRequest&) {
  switch (state_) {
    case State::Destroyed:
      engine::Log::Warn("advert {}: LoadAd after Destroy is ignored", adUnitId_);
      return;
    case State::Loading:
      return;  // the load under way answers this request too
    case State::Showing:
      dispatch_.Post([this] { this->onAdFailedToLoad.Raise("An advert on screen cannot be loaded again."); });
      return;
    // Idle, loaded and shown adverts all start a fresh load; one already loaded stops being
    // showable until the new outcome arrives.
    default:
      break;
  }
  state_ = State::Loading;
  const AdSettings& s = context_->settings;
  // Drawn now, so the outcome of a run depends only on the seed and the order of the requests.
  const bool fills = context_->random != nullptr && context_->random->value() < s.fillRate;
  // Copied with the draw above, so settings changed during the wait do not alter this load's
  // outcome.
  const std::string error = s.errorText;
  dispatch_.After(s.latencySeconds, [this, fills, error] {
    if (state_ != State::Loading) return;
    if (fills) {
      // The state is set before raising, so a handler can call Show at once; nothing follows the
      // raise, since the handler may drop the advert.
      state_ = State::Loaded;
      this->onAdLoaded.Raise();
    } else {
      state_ = State::Idle;
      this->onAdFailedToLoad.Raise(error);
    }
  });
}

template <class Base>
void LocalAd<Base>::Show() {
  if (state_ != State::Loaded) {
    const char* why = state_ == State::Showing   ? "The advert is already on screen."
                      : state_ == State::Shown     ? "The advert has been shown already; load it again."
                      : state_ == State::Destroyed ? "The advert was destroyed."
                                                   : "The advert is not loaded yet.";
    dispatch_.Post([this, why] { this->onAdFailedToShow.Raise(why); });
    return;
  }
  state_ = State::Showing;
  shownAt_ = ServiceDispatch::Now();
  // The length is fixed for this show, whereas the reward and the headless choice are read from
  // the settings when needed.
  length_ = context_->settings.lengthSeconds;
  watched_ = false;
  dispatch_.Post([this] { this->onAdOpening.Raise(); });
  dispatch_.Post([this] { this->onAdOpened.Raise(); });
  if (!PageBuilder::headless()) {
    page_ = HouseAdPage::Open(kRewarded, length_, dispatch_.Guarded([this] { Close(); }),
                              dispatch_.Guarded([this] { LearnMore(); }));
  }
  dispatch_.EveryFrame([this] { return Tick(); });
}

template <class Base>
bool LocalAd<Base>::Tick() {
  // A show ended by a button or by Destroy stops the tick here.
  if (state_ != State::Showing) return false;
  const double left = length_ - (ServiceDispatch::Now() - shownAt_);
  if (ServicePage* page = page_.get()) HouseAdPage::ShowCountdown(*page, kRewarded, left);
  if (left <= 1e-6 && !watched_) {
    watched_ = true;
    if constexpr (kRewarded) {
      const Reward reward{context_->settings.rewardType, context_->settings.rewardAmount};
      // The handler may drop this advert: nothing of it is touched afterwards.
      this->onUserEarnedReward.Raise(reward);
      return true;  // looked at again next dispatch, which ends a headless show
    }
  }
  if (PageBuilder::headless()) {
    const bool watchToEnd = context_->settings.headlessWatchToEnd;
    // With a length of 5 and watching to the end off, this finishes once 2.5 seconds are left; a
    // rewarded advert then closes without its reward, as watched_ was never set.
    if (watched_ || (!watchToEnd && left <= length_ * 0.5 + 1e-6)) {
      Finish();
      return false;
    }
  }
  return true;
}

template <class Base>
bool LocalAd<Base>::Close() {
  if (state_ != State::Showing) return false;
  // The clock is checked besides watched_, because a press may come before the tick that sets it.
  // A rewarded advert skips this check and may close early, unpaid.
  if (!kRewarded && !watched_ && ServiceDispatch::Now() - shownAt_ + 1e-6 < length_) return false;
  Finish();
  return true;
}

template <class Base>
void LocalAd<Base>::Finish() {
  state_ = State::Shown;
  TakeDownPage();
  dispatch_.Post([this] { this->onAdClosed.Raise(); });
}

template <class Base>
void LocalAd<Base>::LearnMore() {
  if (state_ != State::Showing) return;
  dispatch_.Post([this] { this->onAdLeavingApplication.Raise(); });
}

template <class Base>
void LocalAd<Base>::Destroy() {
  state_ = State::Destroyed;
  // Drops the pending load outcome, queued events and the tick, so none of them reaches the game
  // after this call.
  dispatch_.CancelAll();
  TakeDownPage();
}

template <class Base>
void LocalAd<Base>::TakeDownPage() {
  if (ServicePage* page = page_.get()) page->Close();
  page_ = nullptr;
}

// The member bodies live in this file, so both kinds are instantiated here to match the header's
// extern declarations.
template class LocalAd<InterstitialAd>;
template class LocalAd<RewardedAd>;

}  // namespace sdk
