#include "engine/render/environment.h"

#include "engine/reflect/type_registry.h"

namespace engine {

VORNHAUL_COMPONENT(Environment, Behaviour) {
  VORNHAUL_FIELD(ambientColor);
  VORNHAUL_FIELD(fog);
  VORNHAUL_FIELD(fogColor);
  VORNHAUL_FIELD(fogStart);
  VORNHAUL_FIELD(fogEnd);
}

Environment* Environment::current() { return current_; }

void Environment::OnEnable() { current_ = this; }

void Environment::OnDisable() {
  if (current_ == this) current_ = nullptr;
}

}  // namespace engine
