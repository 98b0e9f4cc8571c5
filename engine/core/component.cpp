/*
 * Picks the function that copies a component, and answers lookups through the owning object, so
 * those need an attached component.
 */
#include "engine/core/component.h"

#include <typeindex>
#include <unordered_map>

#include "engine/core/game_object.h"

namespace engine {
namespace {
// Built on first use, so a registration made during static initialisation still finds a
// constructed map.
std::unordered_map<std::type_index, Component::CloneFn>& TypeClones() {
  static std::unordered_map<std::type_index, Component::CloneFn> clones;
  return clones;
}
}  // namespace

void Component::SetTypeClone(const std::type_info& type, CloneFn clone) { TypeClones()[type] = clone; }

// typeid gives the dynamic type and the match is exact: a class derived from a registered type
// falls back to its own clone_, set when it was attached.
Component::CloneFn Component::CloneFor(const Component& component) {
  const auto& clones = TypeClones();
  const auto it = clones.find(typeid(component));
  return it != clones.end() ? it->second : component.clone_;
}

Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name(); }

bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }

bool Component::destroyPending() const { return destroyPending_ || gameObject_->destroyPending(); }

}  // namespace engine
