/*
 * Swaps the spawn point for its zombie, at the same position and rotation, when a trigger entry
 * wins the draw.
 */
#include "game/zombies/zombie_spawn_dot.h"

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"

namespace game {

VORNHAUL_COMPONENT(ZombieSpawnDot, engine::Behaviour) { VORNHAUL_FIELD(zombiePrefab); }

void ZombieSpawnDot::OnTriggerEnter(engine::Collider&) {
  if (spawned_) return;
  const engine::GameObject* prefab = zombiePrefab.get();
  if (prefab == nullptr) return;
  // Draws 51 to 99 spawn; 50 still returns, leaving the point to draw again on its next entry.
  if (engine::Random::Get()->Range(0, 100) <= kSpawnAbove) return;
  spawned_ = true;
  ++spawnedCount_;
  const engine::Transform& at = transform();
  engine::Object::Instantiate(*prefab, at.position(), at.rotation());
  engine::Object::Destroy(&gameObject());
}

}  // namespace game
