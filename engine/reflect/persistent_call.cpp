/*
 * Carries out a call wired in scene data: the method is looked up by name at each Invoke, then
 * given the argument that suits it.
 */
#include "engine/reflect/persistent_call.h"

#include <typeindex>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"

namespace engine {

const MethodInfo* PersistentCall::Resolve() const {
  Component* component = target.get();
  if (component == nullptr) return nullptr;
  const TypeInfo* type = TypeRegistry::Find(std::type_index(typeid(*component)));
  return type != nullptr ? type->FindMethod(method) : nullptr;
}

void PersistentCall::Invoke(const Argument* eventValue) const {
  Component* component = target.get();
  if (component == nullptr) return;
  // Resolve also returns null for a missing target, so the test above keeps that case silent and
  // leaves only unknown methods to be logged.
  const MethodInfo* info = Resolve();
  if (info == nullptr) {
    Log::Error("'{}': a wired call names the method '{}', which its target does not have", component->name(), method);
    return;
  }
  // The order sets precedence: a fixed argument beats the event's value, which must match the
  // parameter's kind exactly, so an int is not passed to a float method.
  if (info->argumentKind() == ArgumentKind::kNone) {
    info->Invoke(*component, Argument{});
  } else if (hasArgument) {
    info->Invoke(*component, argument);
  } else if (eventValue != nullptr && eventValue->kind == info->argumentKind()) {
    info->Invoke(*component, *eventValue);
  } else {
    Log::Error("'{}': the wired call to {} has no argument to pass", component->name(), method);
  }
}

}  // namespace engine
