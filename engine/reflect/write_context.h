// WriteContext: what a field needs to know while it is written to a file: how to name a reference
// to an object (an id in this file, a path inside a template instance, a template path). The scene
// writer fills it in.
#pragma once

#include <functional>

#include "engine/reflect/json.h"

namespace engine {

class Object;

struct WriteContext {
  /// The JSON for a reference to `target` (never null).
  std::function<Json(const Object& target)> reference;
};

}  // namespace engine
