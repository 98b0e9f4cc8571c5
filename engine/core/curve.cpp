/*
 * Evaluates keys by linear interpolation; Evaluate does not sort, so it relies on ascending times.
 */
#include "engine/core/curve.h"

#include <algorithm>

namespace engine {

float Curve::Evaluate(float time) const {
  if (keys.empty()) return 0.0f;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The clamps above leave a time strictly inside the range, so a key exists on both sides. With
  // keys (0, 0) and (2, 10), time 0.5 gives 0 + 10 * 0.25 = 2.5.
  const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const CurveKey& key) { return t < key.time; });
  const CurveKey& b = *next;
  const CurveKey& a = *(next - 1);
  const float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  return a.value + (b.value - a.value) * ((time - a.time) / span);
}

void Curve::SortKeys() {
  // Stable, so keys with equal times keep their order and a jump in value keeps its direction.
  std::stable_sort(keys.begin(), keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

}  // namespace engine
