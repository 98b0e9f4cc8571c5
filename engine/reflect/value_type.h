// ValueType: how the reflection reads, writes and copies one kind of field value (a float, a list
// of references, a nested struct). One instance per C++ type, reached through TypeOf<V>().
#pragma once

#include <string>

#include "engine/reflect/json_value.h"

namespace engine {

class ReadContext;
struct WriteContext;

class ValueType {
 public:
  virtual ~ValueType() = default;
  /// For messages: "float", "list of Ref<Camera>".
  virtual std::string name() const = 0;
  /// Replaces *value with what the JSON says; errors through context.Fail. References are filled in
  /// later, so `value` must stay where it is until the file is read.
  virtual void Read(const JsonValue& json, void* value, ReadContext& context) const = 0;
  /// Fills in `out`, a null node the caller owns, so that a list or an object is built in place.
  virtual void Write(const void* value, WriteContext& context, JsonValue& out) const = 0;
  /// Copies for Instantiate: handles are copy-constructed, so the clone in progress can remap them.
  virtual void Copy(const void* from, void* to) const = 0;
};

}  // namespace engine
