// Ref<T>: the handle that every field pointing at a game object or component holds. It reads as
// null once its target is freed, so a reference can never dangle. Raw pointers are for one call.
#pragma once

#include <type_traits>

#include "engine/core/clone_context.h"
#include "engine/core/object.h"
#include "engine/core/object_registry.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target != nullptr ? static_cast<const Object*>(target)->id() : ObjectId{}) { Track(); }
  Ref(const Ref& other) : id_(other.id_) { Track(); }
  Ref(Ref&& other) noexcept : id_(other.id_) { Track(); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}
  ~Ref() {
    if (CloneContext* c = CloneContext::active()) c->Untrack(&id_);
  }
  Ref& operator=(const Ref& other) {
    id_ = other.id_;
    return *this;
  }
  Ref& operator=(T* target) { return *this = Ref(target); }

  T* get() const { return static_cast<T*>(ObjectRegistry::Find(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  ObjectId id() const { return id_; }
  /// A handle to the same object seen as a derived type; null when it is not one.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

 private:
  // Handles copied during a clone are remapped to the copy when they point inside the original.
  void Track() {
    if (CloneContext* c = CloneContext::active()) c->Track(&id_);
  }
  ObjectId id_;
};

}  // namespace engine
