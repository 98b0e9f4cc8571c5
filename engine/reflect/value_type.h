// ValueType: how the reflection reads, writes and copies one kind of field value (a float, a list
// of references, a nested struct). One instance per C++ type, reached through TypeOf<V>().
#pragma once

#include <string>

#include "engine/reflect/json.h"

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
  virtual void Read(const Json& json, void* value, ReadContext& context) const = 0;
  virtual Json Write(const void* value, WriteContext& context) const = 0;
  /// Copies for Instantiate: handles are copy-constructed, so the clone in progress can remap them.
  virtual void Copy(const void* from, void* to) const = 0;
};

}  // namespace engine
