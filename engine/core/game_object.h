// GameObject: a named node of a scene with a layer, a tag, one Transform and an ordered list of
// components. Active in the hierarchy when it and all its ancestors are active.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
 public:
  /// A new active object at the root of the active scene (of the scene being loaded, during a load).
  static GameObject* Create(std::string name = "GameObject");
  /// A new active object under `parent`, in the parent's scene.
  static GameObject* Create(std::string name, Transform* parent);
  /// A new object outside every scene: the root of a template that Instantiate copies. Nothing in
  /// a template ever receives callbacks.
  static GameObject* CreateTemplate(std::string name);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  /// Layers are 0 to 31; anything else is refused with an error in the log.
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Runs Awake / OnEnable / OnDisable of the affected behaviours synchronously.
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  bool destroyPending() const { return destroyPending_; }

  template <class T, class... A> T* AddComponent(A&&... args);
  /// Attaches a component made elsewhere (the scene loader); `clone` copies it for Instantiate.
  Component* AttachComponent(std::unique_ptr<Component> component, Component::CloneFn clone);

  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  /// Depth first over this object and its descendants, children in order.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  std::size_t componentCount() const { return components_.size() + 1; }
  /// Index 0 is the Transform, the others in the order they were added.
  Component* GetComponentAt(std::size_t index) const;

  /// First active object of that name in the loaded scenes, in hierarchy order.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(const std::string& tag);
  /// Components of type T on active objects of the loaded scenes, in hierarchy order.
  template <class T> static T* FindObjectOfType();
  template <class T> static std::vector<T*> FindObjectsOfType();

  /// Calls f(GameObject&) for this object and its descendants, depth first; f returns false to
  /// skip an object's children.
  template <class F> void Walk(F&& f);

 private:
  friend class Runtime;
  friend class Lifecycle;
  friend class Transform;
  friend class SceneManager;
  explicit GameObject(std::string name);
  template <class T> static std::unique_ptr<Component> CloneAs(const Component& c) {
    return std::make_unique<T>(static_cast<const T&>(c));
  }
  template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;
  static void ForEachLoadedRoot(const std::function<bool(GameObject&)>& f);
  static GameObject* FindFirst(const std::function<bool(const GameObject&)>& match);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  Scene* scene_ = nullptr;
  std::size_t storeIndex_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

// ---- templates ----

template <class T, class... A> T* GameObject::AddComponent(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component type");
  static_assert(!std::is_same_v<T, Transform>, "every object already has its Transform");
  static_assert(std::is_copy_constructible_v<T>, "components are copied by Instantiate");
  return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<A>(args)...), &CloneAs<T>));
}

template <class T> T* GameObject::GetComponent() const {
  if constexpr (std::is_same_v<T, Transform>) {
    return const_cast<Transform*>(&transform_);
  } else {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  if (auto* t = dynamic_cast<T*>(const_cast<Transform*>(&transform_))) out.push_back(t);
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T> void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Transform* child : transform_.children()) child->gameObject().CollectInChildren(out, includeInactive);
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children())
    if (T* t = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive);
  return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t != nullptr; t = t->parent())
    if (T* found = t->gameObject().template GetComponent<T>()) return found;
  return nullptr;
}

template <class F> void GameObject::Walk(F&& f) {
  if (!f(*this)) return;
  for (std::size_t i = 0; i < transform_.childCount(); ++i) transform_.GetChild(i)->gameObject().Walk(f);
}

template <class T> T* GameObject::FindObjectOfType() {
  T* found = nullptr;
  ForEachLoadedRoot([&](GameObject& root) {
    found = root.GetComponentInChildren<T>(false);
    return found == nullptr;
  });
  return found;
}

template <class T> std::vector<T*> GameObject::FindObjectsOfType() {
  std::vector<T*> out;
  ForEachLoadedRoot([&](GameObject& root) {
    root.CollectInChildren(out, false);
    return true;
  });
  return out;
}

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

}  // namespace engine
