// ValueRange: the values a number read from a content file may hold. Every size, count, duration,
// resolution and step that drives an allocation or a loop declares one, far above what real
// content uses and far below what would run out of memory or time, so that a mistyped or hostile
// file is refused where it is read, naming the field, instead of failing or stalling the game later.
#pragma once

#include <string>

namespace engine {

class ReadContext;

struct ValueRange {
  double low = 0.0;
  double high = 0.0;
  /// `low` itself is refused too: a step, a cell or a duration has to be above 0.
  bool aboveLow = false;

  static constexpr ValueRange Closed(double low, double high) { return {low, high, false}; }
  static constexpr ValueRange Above(double low, double high) { return {low, high, true}; }

  bool Contains(double value) const;
  /// "from 1 to 100000", "above 0 and at most 60".
  std::string Describe() const;
  /// Fails through the context, at its field, when `value` is outside; `shown` is the value as the
  /// file wrote it (the number itself when empty).
  void Check(double value, ReadContext& context, const std::string& shown = {}) const;
  void Check(float value, ReadContext& context) const;
};

}  // namespace engine
