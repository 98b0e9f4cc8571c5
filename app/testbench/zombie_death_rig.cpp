/*
 * Counts game time while its zombie exists, then deals a single blow and stays idle. For an ice
 * death it calls Freezed first, from frozenFor seconds before the kill.
 */
#include "app/testbench/zombie_death_rig.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"

namespace app {

VORNHAUL_COMPONENT(ZombieDeathRig, engine::Behaviour) {
  VORNHAUL_FIELD(zombie);
  VORNHAUL_FIELD(death);
  VORNHAUL_FIELD(killAt);
  VORNHAUL_FIELD(frozenFor);
  VORNHAUL_FIELD(force);
  VORNHAUL_FIELD(from);
}

void ZombieDeathRig::Update() {
  game::Zombie* target = zombie.get();
  if (done_ || target == nullptr) return;
  elapsed_ += engine::Time::deltaTime();
  const bool ice = death == game::Zombie::ParticleType::Ice;
  // With killAt 3 and frozenFor 1 this runs each frame from second 2, the kill frame included.
  if (ice && elapsed_ >= killAt - frozenFor) target->Freezed();
  if (elapsed_ < killAt) return;
  done_ = true;
  const engine::Transform& body = target->transform();
  // Rotated with the body, so the blow's offset follows the zombie's facing.
  const glm::vec3 at = body.position() + body.rotation() * from;
  // A frozen zombie shatters whatever death the blow asks for.
  target->Damage(at, force, 100, ice ? game::Zombie::ParticleType::Blood : death);
}

}  // namespace app
