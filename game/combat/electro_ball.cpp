#include "game/combat/electro_ball.h"

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/force_mode.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"
#include "game/combat/combat_layers.h"
#include "game/combat/kill_count.h"
#include "game/state/static_script.h"
#include "game/zombies/zombie.h"

namespace game {

VORNHAUL_COMPONENT(ElectroBall, engine::Behaviour) {
  VORNHAUL_FIELD(force);
  VORNHAUL_FIELD(forceForZombie);
}

namespace {
constexpr int kPushRadius = 100;
// Lifts what the ball throws, so bodies jump up and away.
constexpr float kUpwardsModifier = 3.0f;
}  // namespace

void ElectroBall::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& body = other.gameObject();
  if (CombatLayers::IgnoredByProjectiles(body.layer())) return;
  const glm::vec3 at = transform().position();
  if (Zombie* zombie = body.GetComponent<Zombie>()) {
    // One zombie reported twice in a step dies and counts once.
    if (!zombie->triggered) {
      StaticScript::killedZombies += 1;
      KillCount::Damage(*zombie, at, static_cast<float>(forceForZombie), kPushRadius, Zombie::ParticleType::Electro,
                        CombatTally::Cause::Electro);
    }
  } else if (engine::Rigidbody* thrown = body.GetComponent<engine::Rigidbody>()) {
    thrown->AddExplosionForce(static_cast<float>(force), at, static_cast<float>(kPushRadius), kUpwardsModifier,
                              engine::ForceMode::Acceleration);
  }
  // Its life runs from the first contact; later ones do not extend it.
  if (!removalScheduled_) {
    removalScheduled_ = true;
    engine::Object::Destroy(&gameObject(), kLifeAfterContact);
  }
}

}  // namespace game
