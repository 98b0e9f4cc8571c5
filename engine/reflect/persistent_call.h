// PersistentCall: one call that scene data wires to an event: a target component, a method of it
// by name, and an optional fixed argument. Without an argument, a method that takes one receives
// the event's own value (a slider's new value).
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/reflect/method_info.h"

namespace engine {

class Component;

struct PersistentCall {
  Ref<Component> target;
  std::string method;
  bool hasArgument = false;
  Argument argument;

  /// Calls it, passing `eventValue` when the call has no argument of its own and the method takes
  /// one. A destroyed target is skipped; an unknown method is logged, once per call site.
  void Invoke(const Argument* eventValue) const;
  /// The method on the target's type (searching its bases), or null.
  const MethodInfo* Resolve() const;
};

}  // namespace engine
