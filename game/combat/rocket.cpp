#include "game/combat/rocket.h"

#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/force_mode.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"
#include "game/combat/combat_layers.h"
#include "game/combat/kill_count.h"
#include "game/zombies/zombie.h"

namespace game {

VORNHAUL_COMPONENT(Rocket, engine::Behaviour) {
  VORNHAUL_FIELD(explosinParticle);
  VORNHAUL_FIELD(force);
  VORNHAUL_FIELD(forceForZombie);
  VORNHAUL_FIELD(radius);
  VORNHAUL_FIELD(mask);
}

namespace {
// The pushes reach well past the blast: everything caught in it is thrown.
constexpr int kPushRadius = 100;
// Lifts what the blast throws, so bodies tumble up and away.
constexpr float kUpwardsModifier = 3.0f;
// Explosion effects stand up from the ground: their templates emit along their own up.
const glm::vec3 kEffectEuler(-90.0f, 0.0f, 0.0f);
}  // namespace

void Rocket::OnTriggerEnter(engine::Collider& other) {
  if (exploded_ || CombatLayers::IgnoredByProjectiles(other.gameObject().layer())) return;
  Explode();
}

void Rocket::Explode() {
  exploded_ = true;
  const glm::vec3 at = transform().position();
  if (engine::PhysicsWorld* world = engine::PhysicsWorld::Get()) {
    for (engine::Collider* caught : world->OverlapSphere(at, static_cast<float>(radius), static_cast<std::uint32_t>(mask))) {
      engine::GameObject& body = caught->gameObject();
      if (Zombie* zombie = body.GetComponent<Zombie>()) {
        KillCount::Damage(*zombie, at, static_cast<float>(forceForZombie), kPushRadius, Zombie::ParticleType::Fire,
                          CombatTally::Cause::Rocket);
      } else if (engine::Rigidbody* thrown = body.GetComponent<engine::Rigidbody>()) {
        thrown->AddExplosionForce(static_cast<float>(force), at, static_cast<float>(kPushRadius), kUpwardsModifier,
                                  engine::ForceMode::Acceleration);
      }
    }
  }
  if (const engine::GameObject* effect = explosinParticle.get())
    engine::Object::Instantiate(*effect, at, engine::Transform::EulerToQuat(kEffectEuler));
  engine::Object::Destroy(&gameObject());
}

}  // namespace game
