#include "engine/reflect/value_range.h"

#include <charconv>
#include <cmath>

#include "engine/reflect/read_context.h"

namespace engine {
namespace {

// Numbers as people write them: 100000, 0.004, 1e+20; never 1e+05 or 100000.000000. A float is
// shown in its own shortest form, not as the double it widens to (1e+20, not 100000002004087734272).
template <class F> std::string Number(F value) {
  if (value == std::floor(value) && std::abs(value) < F(1e15)) return std::to_string(static_cast<long long>(value));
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

void ValueRange::Check(float value, ReadContext& context) const {
  if (!Contains(double(value))) Check(double(value), context, Number(value));
}

}  // namespace engine
