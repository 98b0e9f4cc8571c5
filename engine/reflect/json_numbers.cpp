/*
 * Converts between JSON nodes and C++ numbers without letting a value change silently. The plain
 * readers check the node's kind and what the target type can hold; the overloads with a range add
 * the field's own limits, and the functions with a fallback look up a key and then use those
 * readers. Faults go to ReadContext::Fail, which throws, so code after a failed check does not
 * run.
 */
#include "engine/reflect/json_numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/reflect/read_context.h"

namespace engine {

namespace json_numbers {

Json FromFloat(float value) {
  if (!std::isfinite(value)) return nullptr;  // JSON has no infinities; never written by our content
  // The shortest text of the float, read back as a double, is what the file shows: 0.1, not
  // 0.10000000149011612.
  char text[32];
  // Without a precision argument to_chars gives the shortest text that identifies the float, and
  // parsing that text as a double picks the double nearest to the short decimal. A direct cast
  // would keep the float's rounding error as extra digits in the file.
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  double widened = 0.0;
  std::from_chars(text, end, widened);
  return widened;
}

float ToFloat(const Json& json, ReadContext& context) {
  const double value = ToDouble(json, context);
  // Tested as a double because converting a value beyond the float range is undefined: 1e39 is
  // refused here, while 0.1 merely rounds to the nearest float.
  if (std::abs(value) > double(std::numeric_limits<float>::max())) context.Fail("the number " + json.dump() + " is too large for a float");
  return static_cast<float>(value);
}

double ToDouble(const Json& json, ReadContext& context) {
  if (!json.is_number()) context.Fail("expects a number, got " + json.dump());
  return json.get<double>();
}

std::int32_t ToInt(const Json& json, ReadContext& context) {
  if (json.is_number_integer()) {
    const std::int64_t value = json.get<std::int64_t>();
    // The library counts unsigned numbers as integers too, and reading a large one as signed
    // wraps: 18446744073709551615 would become -1 and pass the range test below. So the unsigned
    // value is tested first.
    if (json.is_number_unsigned() && json.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int32_t>::max()))
      context.Fail("the number " + json.dump() + " is outside the range of an int");
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
      context.Fail("the number " + json.dump() + " is outside the range of an int");
    return static_cast<std::int32_t>(value);
  }
  // Reached by numbers with a fraction or exponent as well as by other kinds: 5.0 is stored as a
  // float and is refused, even though its value is whole.
  context.Fail("expects a whole number, got " + json.dump());
}

std::uint64_t ToUnsigned(const Json& json, ReadContext& context) {
  // Must come before the signed branch, which also matches unsigned nodes and could not hold
  // values above the signed 64-bit maximum.
  if (json.is_number_unsigned()) return json.get<std::uint64_t>();
  if (json.is_number_integer()) {
    if (json.get<std::int64_t>() < 0) context.Fail("expects a whole number from 0 up, got " + json.dump());
    return std::uint64_t(json.get<std::int64_t>());
  }
  context.Fail("expects a whole number, got " + json.dump());
}

float ToFloat(const Json& json, ReadContext& context, const ValueRange& range) {
  const double value = ToDouble(json, context);
  // The range judges the double as the file gives it, before rounding to float could move it
  // across a limit.
  range.Check(value, context, json.dump());
  return static_cast<float>(value);
}

double ToDouble(const Json& json, ReadContext& context, const ValueRange& range) {
  const double value = ToDouble(json, context);
  range.Check(value, context, json.dump());
  return value;
}

std::int32_t ToInt(const Json& json, ReadContext& context, const ValueRange& range) {
  // The range first: 1e12 is refused as too large, not as a number beyond an int.
  if (json.is_number()) range.Check(json.get<double>(), context, json.dump());
  return ToInt(json, context);
}

namespace {
// A missing key, or an `object` that is not an object, gives the fallback, which is not
// range-checked. A key that is present with null is not missing: it goes to `read` and fails
// there. The scope must outlive the call to `read`, so that a fault names the key.
template <class T, class Read>
T MemberOr(const Json& object, const char* key, T fallback, ReadContext& context, Read read) {
  if (!object.is_object()) return fallback;
  const auto it = object.find(key);
  if (it == object.end()) return fallback;
  ReadContext::FieldScope scope(context, key);
  return read(*it, context);
}
}  // namespace

float FloatOr(const Json& object, const char* key, float fallback, ReadContext& context, const ValueRange& range) {
  return MemberOr(object, key, fallback, context,
                  [&range](const Json& json, ReadContext& c) { return ToFloat(json, c, range); });
}

std::int32_t IntOr(const Json& object, const char* key, std::int32_t fallback, ReadContext& context,
                   const ValueRange& range) {
  return MemberOr(object, key, fallback, context,
                  [&range](const Json& json, ReadContext& c) { return ToInt(json, c, range); });
}

std::uint64_t UnsignedOr(const Json& object, const char* key, std::uint64_t fallback, ReadContext& context) {
  return MemberOr(object, key, fallback, context, [](const Json& json, ReadContext& c) { return ToUnsigned(json, c); });
}

}  // namespace json_numbers

}  // namespace engine
