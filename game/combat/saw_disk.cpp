#include "game/combat/saw_disk.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/reflect/type_registry.h"
#include "game/combat/combat_layers.h"
#include "game/combat/kill_count.h"
#include "game/state/static_script.h"
#include "game/zombies/zombie.h"

namespace game {

VORNHAUL_COMPONENT(SawDisk, engine::Behaviour) { VORNHAUL_FIELD(forceForZombie); }

namespace {
constexpr int kPushRadius = 100;
}  // namespace

void SawDisk::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& body = other.gameObject();
  if (body.layer() != CombatLayers::kZombie) return;
  Zombie* zombie = body.GetComponent<Zombie>();
  // A disk of several colliders can report one zombie more than once in a step: it dies and counts once.
  if (zombie == nullptr || zombie->triggered) return;
  StaticScript::killedZombies += 1;
  KillCount::Damage(*zombie, transform().position(), static_cast<float>(forceForZombie), kPushRadius,
                    Zombie::ParticleType::Blood, CombatTally::Cause::SawDisk);
}

}  // namespace game
