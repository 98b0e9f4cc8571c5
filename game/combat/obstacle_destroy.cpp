/*
 * Replaces the prop with its effect on the first trigger entry, without looking at what entered.
 */
#include "game/combat/obstacle_destroy.h"

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"

namespace game {

VORNHAUL_COMPONENT(ObstacleDestroy, engine::Behaviour) { VORNHAUL_FIELD(particle); }

void ObstacleDestroy::OnTriggerEnter(engine::Collider& /*other*/) {
  if (destroed_) return;
  // With no effect set, the prop is still destroyed and simply leaves nothing behind.
  if (const engine::GameObject* effect = particle.get())
    engine::Object::Instantiate(*effect, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  engine::Object::Destroy(&gameObject());
  destroed_ = true;
}

}  // namespace game
