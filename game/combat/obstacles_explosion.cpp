#include "game/combat/obstacles_explosion.h"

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
#include "game/vehicle/camera_shake.h"
#include "game/zombies/zombie.h"

namespace game {

VORNHAUL_COMPONENT(ObstaclesExplosion, engine::Behaviour) {
  VORNHAUL_FIELD(overlapRadius);
  VORNHAUL_FIELD(force);
  VORNHAUL_FIELD(explosionRadius);
  VORNHAUL_FIELD(particle);
  VORNHAUL_FIELD(shakeIntensity);
  VORNHAUL_FIELD(shakeTimer);
  VORNHAUL_METHOD(Damage);
}

namespace {
// Lifts what the blast throws, so the car and the props leave the ground.
constexpr float kUpwardsModifier = 3.0f;
// Explosion effects stand up from the ground: their templates emit along their own up.
const glm::vec3 kEffectEuler(-90.0f, 0.0f, 0.0f);
}  // namespace

void ObstaclesExplosion::OnTriggerEnter(engine::Collider& other) {
  // Only the player's car sets it off; a second contact in the same step finds it exploded.
  if (!triggered_ && other.gameObject().layer() == CombatLayers::kCar) Damage();
}

void ObstaclesExplosion::Damage() {
  if (CameraShake* shake = CameraShake::cameraShake.get()) shake->Shake(shakeIntensity, shakeTimer);
  triggered_ = true;
  const glm::vec3 at = transform().position();
  if (const engine::GameObject* effect = particle.get())
    engine::Object::Instantiate(*effect, at, engine::Transform::EulerToQuat(kEffectEuler));
  if (engine::PhysicsWorld* world = engine::PhysicsWorld::Get()) {
    for (engine::Collider* caught : world->OverlapSphere(at, overlapRadius)) {
      engine::GameObject& body = caught->gameObject();
      if (Zombie* zombie = body.GetComponent<Zombie>()) {
        KillCount::Damage(*zombie, at, static_cast<float>(force), explosionRadius, Zombie::ParticleType::Blood,
                          CombatTally::Cause::Explosion);
        continue;
      }
      const int layer = body.layer();
      if (layer != CombatLayers::kLooseProps && layer != CombatLayers::kCar) continue;
      if (engine::Rigidbody* thrown = body.GetComponent<engine::Rigidbody>())
        thrown->AddExplosionForce(PropPush(force), at, static_cast<float>(explosionRadius), kUpwardsModifier,
                                  engine::ForceMode::Impulse);
    }
  }
  engine::Object::Destroy(&gameObject());
}

}  // namespace game
