// The JSON document type of every content file. Ordered, so that saving keeps the canonical key
// order and a hand-edited file stays diff-friendly. For engine sources only: public headers name a
// node as the opaque JsonValue, and AsJson/AsValue cross between the two without copying.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/reflect/json_value.h"

namespace engine {

using Json = nlohmann::ordered_json;

// JsonValue stays incomplete, so only its address travels: every JsonValue& was made from a Json
// by AsValue, and AsJson turns it back into the same Json.
inline const JsonValue& AsValue(const Json& json) { return *reinterpret_cast<const JsonValue*>(&json); }
inline JsonValue& AsValue(Json& json) { return *reinterpret_cast<JsonValue*>(&json); }
inline const Json& AsJson(const JsonValue& value) { return *reinterpret_cast<const Json*>(&value); }
inline Json& AsJson(JsonValue& value) { return *reinterpret_cast<Json*>(&value); }

}  // namespace engine
