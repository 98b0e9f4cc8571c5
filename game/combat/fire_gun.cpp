/*
 * Works in a fixed order on each physics step: switch the flame, run the countdown, then kill what
 * ZombiesInSpray returns. The killing does not wait for the countdown.
 */
#include "game/combat/fire_gun.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/particle_system.h"
#include "game/combat/kill_count.h"
#include "game/state/static_script.h"
#include "game/zombies/zombie.h"

namespace game {

VORNHAUL_COMPONENT(FireGun, Weapon) {
  VORNHAUL_FIELD(forceForZombie);
  VORNHAUL_FIELD(fireParticle);
  VORNHAUL_FIELD(collidePos);
  VORNHAUL_FIELD(boxCollider);
}

namespace {
constexpr int kPushRadius = 100;
}  // namespace

void FireGun::FixedUpdate() {
  engine::ParticleSystem* flame = fireParticle.get();
  if (!firing()) {
    if (flame != nullptr) flame->emitting = false;
    return;
  }
  if (flame != nullptr) {
    flame->emitting = true;
    flame->Play();
  }
  if (CountDown()) SpendShot();
  // The step that spends the last unit still burns.
  const glm::vec3 nozzle = transform().position();
  for (Zombie* zombie : ZombiesInSpray(collidePos.get(), boxCollider.get())) {
    // Goes up for each zombie returned, while KillCount::Damage adds to the tally only for a
    // standing one: burning a frozen zombie raises this count alone.
    StaticScript::killedZombies += 1;
    // The push starts from the gun's position; collidePos only places the search box.
    KillCount::Damage(*zombie, nozzle, static_cast<float>(forceForZombie), kPushRadius, Zombie::ParticleType::Fire,
                      CombatTally::Cause::Flame);
  }
}

}  // namespace game
