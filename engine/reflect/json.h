// The JSON document type of every content file. Ordered, so that saving keeps the canonical key
// order and a hand-edited file stays diff-friendly. For engine sources only: public headers name a
// node as the opaque JsonValue, and AsJson/AsValue cross between the two without copying.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/reflect/json_value.h"

namespace engine {

using Json = nlohmann::ordered_json;

// One member and nothing else, so a JsonValue and its Json are pointer-interconvertible.
class JsonValue {
 public:
  Json json;
};
static_assert(std::is_standard_layout_v<JsonValue> && sizeof(JsonValue) == sizeof(Json));

inline const Json& AsJson(const JsonValue& value) { return value.json; }
inline Json& AsJson(JsonValue& value) { return value.json; }
inline const JsonValue& AsValue(const Json& json) { return *reinterpret_cast<const JsonValue*>(&json); }
inline JsonValue& AsValue(Json& json) { return *reinterpret_cast<JsonValue*>(&json); }

}  // namespace engine
