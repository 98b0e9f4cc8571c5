/*
 * Registers the component's fields and tracks the environment enabled last.
 */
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

Environment* Environment::Enabled() { return enabled_; }

void Environment::OnEnable() { enabled_ = this; }

void Environment::OnDisable() {
  // A newer environment may have taken over; disabling an older one must not clear it.
  if (enabled_ == this) enabled_ = nullptr;
}

}  // namespace engine
