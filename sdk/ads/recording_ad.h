// RecordingAd: an advert of the recording advert service, for the game's tests. It writes every call
// into the service's journal and decides nothing by itself: the test finishes its loads and shows
// (FinishLoad, FinishShow, FailShow, LeaveApplication). Its events still reach the game on the
// main thread in a later dispatch, as the real ones do.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "sdk/ads/interstitial_ad.h"
#include "sdk/ads/rewarded_ad.h"
#include "sdk/pages/service_dispatch.h"

namespace sdk {

/// The journal and the live adverts of one recording service; the adverts share it.
struct RecordingAdLog {
  /// "LoadAd rewarded-1", "Show interstitial-1"...: the call and the advert's unit id.
  std::vector<std::string> calls;
  /// The adverts not yet deleted, oldest first.
  std::vector<FullScreenAd*> live;
  /// When set, every load finishes by itself in the next dispatch: filled or not.
  bool autoFinishLoads = false;
  bool autoFill = true;
};

template <class Base>
class RecordingAd final : public Base {
 public:
  static constexpr bool kRewarded = std::is_base_of_v<RewardedAd, Base>;

  RecordingAd(std::string adUnitId, std::shared_ptr<RecordingAdLog> log);
  ~RecordingAd() override;

  const std::string& adUnitId() const override { return adUnitId_; }
  void LoadAd(const AdRequest& request) override;
  bool IsLoaded() const override { return loaded_; }
  /// Without a load finished: failed-to-show. Otherwise opening and opened; the test ends the show.
  void Show() override;
  void Destroy() override;

  /// Ends the pending load: loaded, or failed to load with `error`. False when none is pending.
  bool FinishLoad(bool filled, std::string error = "No fill");
  /// Ends the show: a rewarded advert watched to the end earns its reward, then closed.
  bool FinishShow(bool watchedToEnd);
  bool FailShow(std::string message);
  bool LeaveApplication();

  bool loadPending() const { return loading_; }
  bool isShowing() const { return showing_; }
  const AdRequest& lastRequest() const { return lastRequest_; }

 private:
  void Note(const char* call);

  std::string adUnitId_;
  std::shared_ptr<RecordingAdLog> log_;
  bool loading_ = false;
  bool loaded_ = false;
  bool showing_ = false;
  bool destroyed_ = false;
  AdRequest lastRequest_;
  ServiceDispatch dispatch_;
};

extern template class RecordingAd<InterstitialAd>;
extern template class RecordingAd<RewardedAd>;
using RecordingInterstitialAd = RecordingAd<InterstitialAd>;
using RecordingRewardedAd = RecordingAd<RewardedAd>;

}  // namespace sdk
