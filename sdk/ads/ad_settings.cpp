/*
 * Lays the project's keys over the struct's defaults, then brings the numbers into range; a key
 * the project lacks keeps its default.
 */
#include "sdk/ads/ad_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/project_settings.h"

namespace sdk {
namespace {

constexpr float kLongestSeconds = 600.0f;

// NaN is caught first because it compares false with everything, so std::clamp would hand it back
// unchanged. A NaN latency becomes 0 and an infinite one 600.
float InRange(float value, float low, float high) { return std::isnan(value) ? low : std::clamp(value, low, high); }

}  // namespace

AdSettings AdSettings::FromProject(const engine::ProjectSettings& project) {
  AdSettings s;
  if (auto v = project.GetString("adInterstitialUnitId")) s.interstitialAdUnitId = *v;
  if (auto v = project.GetString("adRewardedUnitId")) s.rewardedAdUnitId = *v;
  if (auto v = project.GetNumber("adFillRate")) s.fillRate = float(*v);
  if (auto v = project.GetNumber("adLatencySeconds")) s.latencySeconds = float(*v);
  if (auto v = project.GetString("adErrorText")) s.errorText = *v;
  if (auto v = project.GetNumber("adLengthSeconds")) s.lengthSeconds = float(*v);
  if (auto v = project.GetNumber("adHeadlessWatchToEnd")) s.headlessWatchToEnd = *v != 0.0;
  if (auto v = project.GetString("adRewardType")) s.rewardType = *v;
  if (auto v = project.GetNumber("adRewardAmount")) s.rewardAmount = *v;
  s.Clamp();
  return s;
}

void AdSettings::Clamp() {
  fillRate = InRange(fillRate, 0.0f, 1.0f);
  latencySeconds = InRange(latencySeconds, 0.0f, kLongestSeconds);
  lengthSeconds = InRange(lengthSeconds, 0.0f, kLongestSeconds);
  // The amount has no upper or lower limit, only the need to be finite: infinity or NaN pays 0.
  if (!std::isfinite(rewardAmount)) rewardAmount = 0.0;
}

}  // namespace sdk
