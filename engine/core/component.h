// Component: a piece of behaviour or data owned by one game object. The object owns it and frees
// it; everything else refers to it through Ref<T>. Lookups forward to the owning object.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  using CloneFn = std::unique_ptr<Component> (*)(const Component&);

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;
  bool CompareTag(const std::string& tag) const;

  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  /// True from the moment Destroy takes effect on it (or on its object) until it is freed.
  bool destroyPending() const;
  /// False while a loader or a clone is still filling it in, before it joins its object.
  bool attached() const { return gameObject_ != nullptr; }

  /// How Instantiate copies components of one type. The reflection installs one for every type it
  /// knows, so a copy gets the reflected fields and starts its run-time state afresh; a type without
  /// one is copied with its copy constructor.
  static void SetTypeClone(const std::type_info& type, CloneFn clone);
  static CloneFn CloneFor(const Component& component);

 protected:
  Component() = default;
  /// Its object's layer changed (a system that sorts by layer takes note).
  virtual void OnLayerChanged() {}
  // A copy belongs to no object until the clone attaches it.
  Component(const Component& other) : Object(other), clone_(other.clone_) {}

 private:
  friend class Behaviour;
  friend class GameObject;
  friend class Runtime;
  GameObject* gameObject_ = nullptr;
  // Set by Behaviour itself, so the lifecycle tells a behaviour by a flag rather than a cast:
  // a level's load frees and wakes some thirty thousand components.
  bool isBehaviour_ = false;
  CloneFn clone_ = nullptr;
  bool destroyPending_ = false;
};

}  // namespace engine
