// JsonValue: one node of a content file's JSON, as the reflection's public headers pass it around.
// It is never defined: a JsonValue& is the engine's JSON node under a name that needs no JSON
// library, so game code never compiles one. Engine sources cross over with AsJson and AsValue.
#pragma once

namespace engine {

class JsonValue;

}  // namespace engine
