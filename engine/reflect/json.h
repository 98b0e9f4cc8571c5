// The JSON document type of every content file. Ordered, so that saving keeps the canonical key
// order and a hand-edited file stays diff-friendly.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

}  // namespace engine
