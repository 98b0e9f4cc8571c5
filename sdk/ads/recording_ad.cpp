/*
 * Keeps an advert's state in a few flags: LoadAd starts a load, finishing it sets or clears
 * loaded_, Show trades loaded_ for showing_, and FinishShow or FailShow ends the show. In the
 * calls a test makes by hand, flags change at once while events are posted to dispatch_, so
 * IsLoaded() can be true before onAdLoaded is raised. An automatic load changes its flags inside
 * the posted step instead.
 */
#include "sdk/ads/recording_ad.h"

#include <algorithm>
#include <utility>

namespace sdk {

template <class Base>
RecordingAd<Base>::RecordingAd(std::string adUnitId, std::shared_ptr<RecordingAdLog> log)
    : adUnitId_(std::move(adUnitId)), log_(std::move(log)) {
  log_->live.push_back(this);
}

template <class Base>
RecordingAd<Base>::~RecordingAd() {
  std::erase(log_->live, static_cast<FullScreenAd*>(this));
}

template <class Base>
void RecordingAd<Base>::Note(const char* call) {
  log_->calls.push_back(std::string(call) + " " + adUnitId_);
}

template <class Base>
void RecordingAd<Base>::LoadAd(const AdRequest& request) {
  Note("LoadAd");
  // The call is journalled first, so a load asked for after Destroy still shows in the journal.
  if (destroyed_) return;
  lastRequest_ = request;
  loading_ = true;
  if (log_->autoFinishLoads) {
    const bool fill = log_->autoFill;
    dispatch_.Post([this, fill] {
      // FinishLoad or an earlier posted step may have ended the load already: two LoadAd calls
      // before the dispatch raise one event, not two.
      if (!loading_) return;
      loading_ = false;
      loaded_ = fill;
      if (fill) {
        this->onAdLoaded.Raise();
      } else {
        this->onAdFailedToLoad.Raise("No fill");
      }
    });
  }
}

template <class Base>
bool RecordingAd<Base>::FinishLoad(bool filled, std::string error) {
  if (!loading_ || destroyed_) return false;
  loading_ = false;
  loaded_ = filled;
  if (filled) {
    dispatch_.Post([this] { this->onAdLoaded.Raise(); });
  } else {
    dispatch_.Post([this, error = std::move(error)] { this->onAdFailedToLoad.Raise(error); });
  }
  return true;
}

template <class Base>
void RecordingAd<Base>::Show() {
  Note("Show");
  if (!loaded_ || showing_ || destroyed_) {
    dispatch_.Post([this] { this->onAdFailedToShow.Raise("The advert is not loaded."); });
    return;
  }
  loaded_ = false;
  showing_ = true;
  dispatch_.Post([this] { this->onAdOpening.Raise(); });
  dispatch_.Post([this] { this->onAdOpened.Raise(); });
}

template <class Base>
bool RecordingAd<Base>::FinishShow(bool watchedToEnd) {
  if (!showing_) return false;
  showing_ = false;
  // Only RewardedAd declares onUserEarnedReward, so this branch must be discarded at compile time
  // for interstitials.
  if constexpr (kRewarded) {
    if (watchedToEnd) dispatch_.Post([this] { this->onUserEarnedReward.Raise(Reward{"Money", 1.0}); });
  }
  dispatch_.Post([this] { this->onAdClosed.Raise(); });
  return true;
}

template <class Base>
bool RecordingAd<Base>::FailShow(std::string message) {
  if (!showing_) return false;
  showing_ = false;
  dispatch_.Post([this, message = std::move(message)] { this->onAdFailedToShow.Raise(message); });
  return true;
}

template <class Base>
bool RecordingAd<Base>::LeaveApplication() {
  if (!showing_) return false;
  dispatch_.Post([this] { this->onAdLeavingApplication.Raise(); });
  return true;
}

template <class Base>
void RecordingAd<Base>::Destroy() {
  Note("Destroy");
  destroyed_ = true;
  // With these cleared, later FinishLoad, FinishShow, FailShow and LeaveApplication calls return
  // false.
  loading_ = loaded_ = showing_ = false;
  dispatch_.CancelAll();
}

template class RecordingAd<InterstitialAd>;
template class RecordingAd<RewardedAd>;

}  // namespace sdk
