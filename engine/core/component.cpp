#include "engine/core/component.h"

#include "engine/core/game_object.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name(); }

bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }

bool Component::destroyPending() const { return destroyPending_ || gameObject_->destroyPending(); }

}  // namespace engine
