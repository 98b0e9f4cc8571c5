// AdSettings: how the local advert service behaves: the ad unit ids the game creates its adverts
// for, how often and how fast a load fills, what a failed load says, how long a house advert runs
// and what it pays. Read from content/project.json's "settings" (keys below); the program may then
// override fields from its command line.
#pragma once

#include <string>

namespace engine {
class ProjectSettings;
}

namespace sdk {

struct AdSettings {
  std::string interstitialAdUnitId = "vornhaul-house-interstitial";  // "adInterstitialUnitId"
  std::string rewardedAdUnitId = "vornhaul-house-rewarded";          // "adRewardedUnitId"
  /// Share of loads that fill, 0 to 1, drawn from the service's seeded random numbers. "adFillRate"
  float fillRate = 1.0f;
  /// Game seconds from LoadAd to its outcome. "adLatencySeconds"
  float latencySeconds = 0.5f;
  /// The message of a load that did not fill. "adErrorText"
  std::string errorText = "No fill: no advert is available right now.";
  /// How long a shown advert runs before it can be closed (interstitial) or pays (rewarded).
  /// "adLengthSeconds"
  float lengthSeconds = 5.0f;
  /// Headless runs have no page to close: an advert finishes by itself after lengthSeconds, watched
  /// to the end when this is true, else skipped at half its length. "adHeadlessWatchToEnd" (0 or 1)
  bool headlessWatchToEnd = true;
  std::string rewardType = "Money";  // "adRewardType"
  double rewardAmount = 1.0;         // "adRewardAmount"

  /// The defaults above, with every key the project's settings hold; numbers are kept in range
  /// (fill rate 0..1, times 0..600 s).
  static AdSettings FromProject(const engine::ProjectSettings& project);
  /// Brings fields set by hand into the same ranges.
  void Clamp();
};

}  // namespace sdk
