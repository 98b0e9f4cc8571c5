// JsonValue: one node of a content file's JSON, as the reflection's public headers pass it around.
// Only engine sources see inside it, through the engine's JSON header, so game code never compiles
// the JSON library.
#pragma once

namespace engine {

class JsonValue;

}  // namespace engine
