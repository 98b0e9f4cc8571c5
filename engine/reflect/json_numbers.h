// Numbers in the content files, for the engine sources that read and write JSON: floats are
// written in the shortest form that reads back to the same float, and a number that does not fit
// the field is the file's fault, reported through the read context.
#pragma once

#include <cstdint>

#include "engine/reflect/json.h"

namespace engine {

class ReadContext;

namespace json_numbers {
Json FromFloat(float value);
float ToFloat(const Json& json, ReadContext& context);
double ToDouble(const Json& json, ReadContext& context);
std::int32_t ToInt(const Json& json, ReadContext& context);
/// A whole number from 0 up (a seed).
std::uint64_t ToUnsigned(const Json& json, ReadContext& context);

/// The member `key` of the object `json` read as above, at its field, or `fallback` when the object
/// does not have it: for the readers of hand-written recipes whose every number is optional.
float FloatOr(const Json& json, const char* key, float fallback, ReadContext& context);
std::int32_t IntOr(const Json& json, const char* key, std::int32_t fallback, ReadContext& context);
std::uint64_t UnsignedOr(const Json& json, const char* key, std::uint64_t fallback, ReadContext& context);
}  // namespace json_numbers

}  // namespace engine
