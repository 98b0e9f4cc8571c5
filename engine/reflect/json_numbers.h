// Numbers in the content files, for the engine sources that read and write JSON: floats are
// written in the shortest form that reads back to the same float, and a number that does not fit
// the field is the file's fault, reported through the read context.
#pragma once

#include <cstdint>

#include "engine/reflect/json.h"
#include "engine/reflect/value_range.h"

namespace engine {

class ReadContext;

namespace json_numbers {
Json FromFloat(float value);
float ToFloat(const Json& json, ReadContext& context);
double ToDouble(const Json& json, ReadContext& context);
std::int32_t ToInt(const Json& json, ReadContext& context);
/// The same, refused at the context's field unless inside `range`: the checked read of every
/// hand-written reader's sizes, counts, durations and steps.
float ToFloat(const Json& json, ReadContext& context, const ValueRange& range);
double ToDouble(const Json& json, ReadContext& context, const ValueRange& range);
std::int32_t ToInt(const Json& json, ReadContext& context, const ValueRange& range);
/// `object[key]` read so, or `fallback` when the object has no such key; a fault names the key.
float FloatOr(const Json& object, const char* key, float fallback, ReadContext& context, const ValueRange& range);
std::int32_t IntOr(const Json& object, const char* key, std::int32_t fallback, ReadContext& context,
                   const ValueRange& range);
/// A whole number from 0 up (a seed).
std::uint64_t ToUnsigned(const Json& json, ReadContext& context);
std::uint64_t UnsignedOr(const Json& object, const char* key, std::uint64_t fallback, ReadContext& context);
}  // namespace json_numbers

}  // namespace engine
