#include "game/combat/machine_gun.h"

#include <cstdint>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/particle_system.h"
#include "game/combat/kill_count.h"
#include "game/state/static_script.h"
#include "game/zombies/zombie.h"

namespace game {

VORNHAUL_COMPONENT(MachineGun, Weapon) {
  VORNHAUL_FIELD(particle);
  VORNHAUL_FIELD(audioSource);
  VORNHAUL_FIELD(mask);
  VORNHAUL_FIELD(distance);
  VORNHAUL_FIELD(radius);
  VORNHAUL_FIELD(force);
}

namespace {
// The push's reach for a bullet: the zombie is always well inside it.
constexpr int kPushRadius = 100;
}  // namespace

void MachineGun::FixedUpdate() {
  if (firing() && CountDown()) Fire();
}

void MachineGun::Fire() {
  engine::PhysicsWorld* world = engine::PhysicsWorld::Get();
  if (world == nullptr) return;
  const engine::Transform& gun = transform();
  world->OverlapSphere(gun.position() + gun.forward() * distance, radius, found_, static_cast<std::uint32_t>(mask));
  zombies_.clear();
  for (engine::Collider* collider : found_) {
    if (Zombie* zombie = collider->gameObject().GetComponent<Zombie>()) {
      zombies_.push_back(zombie);
    } else {
      // A mask that takes in more than zombies would make the gun fire at scenery.
      WarnOnce(saidNotAZombie_, "its mask finds colliders without a zombie; the gun does not aim at them");
    }
  }
  if (zombies_.empty()) return;
  StaticScript::killedZombies += 1;
  SpendShot();
  // The last zombie found is never the one hit when there are two or more; the guns are tuned so.
  const int pick = engine::Random::Get()->Range(0, static_cast<int>(zombies_.size()) - 1);
  KillCount::Damage(*zombies_[static_cast<std::size_t>(pick)], gun.position(), static_cast<float>(force), kPushRadius,
                    Zombie::ParticleType::Blood, CombatTally::Cause::MachineGun);
  zombies_.clear();
  if (engine::ParticleSystem* muzzle = particle.get()) muzzle->Play();
  if (engine::AudioSource* shot = audioSource.get()) shot->Play();
}

}  // namespace game
