// ReferenceCast: turns the target a file names (an object or a component) into what a field or a
// parameter holds: a GameObject, its Transform, or a component of the wanted type on that object.
#pragma once

#include <type_traits>

#include "engine/core/game_object.h"

namespace engine {

template <class T> T* ReferenceCast(Object* target) {
  if (target == nullptr) return nullptr;
  if constexpr (std::is_same_v<T, Object>) {
    return target;
  } else if constexpr (std::is_same_v<T, GameObject>) {
    if (auto* object = dynamic_cast<GameObject*>(target)) return object;
    return &static_cast<Component*>(target)->gameObject();
  } else {
    if (auto* exact = dynamic_cast<T*>(target)) return exact;
    if (auto* object = dynamic_cast<GameObject*>(target)) return object->GetComponent<T>();
    // A component of another type names its object only when it is that object's Transform.
    if (auto* transform = dynamic_cast<Transform*>(target)) return transform->gameObject().GetComponent<T>();
    return nullptr;
  }
}

}  // namespace engine
