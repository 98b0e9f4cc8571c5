#include "game/combat/expiry.h"

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/particle_system.h"

namespace game {

VORNHAUL_COMPONENT(Expiry, engine::Behaviour) {
  VORNHAUL_FIELD(lifetime);
  VORNHAUL_FIELD(whenEffectsEnd);
}

void Expiry::Update() {
  if (removing_) return;
  age_ += engine::Time::deltaTime();
  const bool timeUp = lifetime > 0.0f && age_ >= lifetime;
  if (!timeUp && !(whenEffectsEnd && EffectsEnded())) return;
  removing_ = true;
  engine::Object::Destroy(&gameObject());
}

// A looping effect never ends by itself; an object whose effects all loop goes only by its lifetime.
// One without any effect is not "ended" either, or a marker would go on its first frame.
bool Expiry::EffectsEnded() const {
  bool any = false;
  for (const engine::ParticleSystem* effect : gameObject().GetComponentsInChildren<engine::ParticleSystem>()) {
    if (effect->isAlive()) return false;
    any = true;
  }
  return any;
}

}  // namespace game
