/*
 * Reads the review settings from the project, keeping the struct's default for each number that is
 * absent.
 */
#include "sdk/review/review_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/project_settings.h"

namespace sdk {

ReviewSettings ReviewSettings::FromProject(const engine::ProjectSettings& project) {
  ReviewSettings s;
  // NaN would pass through clamp, so it becomes 0; 75 becomes 60.
  if (auto v = project.GetNumber("reviewDelaySeconds")) s.delaySeconds = std::isnan(*v) ? 0.0f : float(std::clamp(*v, 0.0, 60.0));
  if (auto v = project.GetNumber("reviewAvailable")) s.available = *v != 0.0;
  return s;
}

}  // namespace sdk
