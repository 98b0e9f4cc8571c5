// Curve: a value over time as a list of keys with linear interpolation between them, clamped at
// both ends. Particle sizes over a lifetime, engine pitch over speed and similar tables use it.
#pragma once

#include <vector>

namespace engine {

struct CurveKey {
  float time = 0.0f;
  float value = 0.0f;
  bool operator==(const CurveKey&) const = default;
};

class Curve {
 public:
  /// Keys in ascending time; keys out of order are sorted when the curve is read.
  std::vector<CurveKey> keys;

  /// 0 for a curve without keys.
  float Evaluate(float time) const;
  void SortKeys();
};

}  // namespace engine
