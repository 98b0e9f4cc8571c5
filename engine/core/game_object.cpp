/*
 * Creates objects through the Runtime, attaches their components and searches the loaded scenes.
 * Changes of active state and newly attached behaviours are handed to the lifecycle, which decides
 * on the callbacks. Searches go from each scene's roots down through Walk and stop at the first
 * match.
 */
#include "engine/core/game_object.h"

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {

// The Transform is a member and never passes through AttachComponent, so its owner is set here.
GameObject::GameObject(std::string name) : name_(std::move(name)) { transform_.gameObject_ = this; }

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
  Runtime& runtime = *Runtime::Get();
  return runtime.CreateObject(std::move(name), runtime.scenes().creationScene(), nullptr);
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  Runtime& runtime = *Runtime::Get();
  return runtime.CreateObject(std::move(name), runtime.scenes().creationScene(), parent);
}

GameObject* GameObject::CreateTemplate(std::string name) {
  Runtime& runtime = *Runtime::Get();
  return runtime.CreateObject(std::move(name), runtime.scenes().templateScene(), nullptr);
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("'{}': layer {} is outside 0..31", name_, layer);
    return;
  }
  if (layer_ == layer) return;
  layer_ = layer;
  // Index 0 is included, so the Transform is told as well, after the new layer is stored.
  for (std::size_t i = 0; i < componentCount(); ++i) GetComponentAt(i)->OnLayerChanged();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Only the object's own flag changes here; activeInHierarchy_ is left to the lifecycle, which
  // must see the new value.
  if (Runtime* runtime = Runtime::Get()) runtime->lifecycle().RefreshActive(*this);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component, Component::CloneFn clone) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  raw->clone_ = clone;
  // The owner is set and the list holds the component before the lifecycle hears of it, so
  // callbacks can already look it up. Growth of the list moves the pointers, not the components,
  // so raw stays valid.
  components_.push_back(std::move(component));
  if (auto* behaviour = Behaviour::Of(raw)) {
    if (Runtime* runtime = Runtime::Get()) runtime->lifecycle().RefreshBehaviour(*behaviour);
  }
  return raw;
}

Component* GameObject::GetComponentAt(std::size_t index) const {
  if (index == 0) return const_cast<Transform*>(&transform_);
  // Index 0 has returned above, so the subtraction cannot wrap. With two added components, index 2
  // gives components_[1] and index 3 gives null.
  return index - 1 < components_.size() ? components_[index - 1].get() : nullptr;
}

// When f returns false the whole search ends, across all scenes, whereas in Walk it only skips the
// children.
void GameObject::ForEachLoadedRoot(const std::function<bool(GameObject&)>& f) {
  for (Scene* scene : Runtime::Get()->scenes().loadedScenes()) {
    for (GameObject* root : scene->rootObjects())
      if (!f(*root)) return;
  }
}

GameObject* GameObject::FindFirst(const std::function<bool(const GameObject&)>& match) {
  GameObject* found = nullptr;
  ForEachLoadedRoot([&](GameObject& root) {
    root.Walk([&](GameObject& go) {
      // Walk still visits siblings after a match, so this check keeps a later one from replacing
      // it. An inactive object is passed over with its whole subtree.
      if (found != nullptr || !go.activeInHierarchy()) return false;
      if (match(go)) found = &go;
      return found == nullptr;
    });
    return found == nullptr;
  });
  return found;
}

GameObject* GameObject::Find(std::string_view name) {
  return FindFirst([&](const GameObject& go) { return go.name() == name; });
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  return FindFirst([&](const GameObject& go) { return go.CompareTag(tag); });
}

}  // namespace engine
