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
}  // namespace json_numbers

}  // namespace engine
