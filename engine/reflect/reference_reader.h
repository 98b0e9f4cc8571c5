// ReferenceReader: reads the JSON of a reference field: null, {"ref": id} to an object or component
// of the same file, {"ref": id, "path": "Body/Wheel"} to an object inside a template instance,
// optionally with "component": "Type", or {"template": "cars/car1"} to a template.
#pragma once

#include <functional>

#include "engine/reflect/json_value.h"

namespace engine {

class Object;
class ReadContext;

class ReferenceReader {
 public:
  /// Calls `assign` with the target (null for a JSON null) once every object of the file exists;
  /// a template is loaded and assigned at once.
  static void Read(const JsonValue& json, ReadContext& context, std::function<void(Object*, ReadContext&)> assign);
};

}  // namespace engine
