// WriteContext: what a field needs to know while it is written to a file: how to name a reference
// to an object (an id in this file, a path inside a template instance, a template path). The scene
// writer fills it in.
#pragma once

#include <functional>

#include "engine/reflect/json_value.h"

namespace engine {

class Object;

struct WriteContext {
  /// Fills in the null node `out` with a reference to `target` (never null).
  std::function<void(const Object& target, JsonValue& out)> reference;
};

}  // namespace engine
