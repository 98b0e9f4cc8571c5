// ServiceStart: what the garage does to start the outside services each time it comes up: the
// social SDK's activation, the remote configuration's defaults with the analytics service's
// dependency check (which switches analytics and crash reports on), the one fetch of remote values
// in a process, and the count of garage starts that decides when the interstitial is offered.
#pragma once

namespace game {

class ServiceStart {
 public:
  static constexpr const char* kInterstitialCounterKey = "InterstitialADSCounter";
  /// The garage start of a process at which the interstitial is offered until a fetch says else.
  static constexpr int kInterstitialCounterDefault = 5;

  /// Initialises the social SDK when it is not yet, and reports one activation of the app.
  static void ActivateSocial();
  /// Registers the remote defaults and starts the dependency check; the garage does not wait.
  static void SetDefaultsAndCheckDependencies();
  /// Counts this garage start and offers the interstitial when it is the remote configuration's
  /// start, unless the run before was left through the rewarded advertisement.
  static void CountGarageStart();
  /// Whether garage start number `start` is the one that offers the interstitial.
  static bool InterstitialDue(int start);
  /// Starts the fetch of remote values (never from the cache); FetchComplete activates them.
  static void FetchDataAsync();
  static void FetchComplete(bool succeeded);
};

}  // namespace game
