/*
 * Picks the car's contacts out of a collision and spawns an unrotated effect at each, keeping no
 * state, so a later collision spawns again.
 */
#include "game/combat/obstacle_particle_spawn.h"

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/reflect/type_registry.h"
#include "game/combat/combat_layers.h"

namespace game {

VORNHAUL_COMPONENT(ObstacleParticleSpawn, engine::Behaviour) { VORNHAUL_FIELD(particle); }

void ObstacleParticleSpawn::OnCollisionEnter(const engine::Collision& collision) {
  const engine::GameObject* effect = particle.get();
  if (effect == nullptr) return;
  for (const engine::ContactPoint& contact : collision.contacts) {
    const engine::Collider* other = contact.otherCollider;
    // Tested per contact: of four contacts with two on layer 9, two effects appear.
    if (other != nullptr && other->gameObject().layer() == CombatLayers::kCar)
      engine::Object::Instantiate(*effect, contact.point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
}

}  // namespace game
