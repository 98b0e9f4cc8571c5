#include "engine/reflect/value_range.h"

#include <charconv>
#include <cmath>

#include "engine/reflect/read_context.h"

namespace engine {
namespace {

// Bounds as people write them: 100000, 0.004, 1e-06 never as 100000.000000.
std::string Number(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

}  // namespace

bool ValueRange::Contains(double value) const {
  // NaN fails both comparisons and is refused with the rest.
  return (aboveLow ? value > low : value >= low) && value <= high;
}

std::string ValueRange::Describe() const {
  if (aboveLow) return "above " + Number(low) + " and at most " + Number(high);
  return "from " + Number(low) + " to " + Number(high);
}

void ValueRange::Check(double value, ReadContext& context, const std::string& shown) const {
  if (Contains(value)) return;
  context.Fail("expects a value " + Describe() + ", got " + (shown.empty() ? Number(value) : shown));
}

}  // namespace engine
