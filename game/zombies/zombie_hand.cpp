/*
 * Hinges the limb to the first object on the car layer that it hits, and undoes this after one
 * random hold.
 */
#include "game/zombies/zombie_hand.h"

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/physics/collision.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"

namespace game {

VORNHAUL_COMPONENT(ZombieHand, engine::Behaviour) {}

void ZombieHand::OnCollisionEnter(const engine::Collision& collision) {
  if (triggered || collision.gameObject == nullptr || collision.gameObject->layer() != kCarLayer) return;
  triggered = true;
  const float hold = static_cast<float>(engine::Random::Get()->Range(kMinHold, kHoldEnd));
  auto* hinge = gameObject().AddComponent<engine::HingeJoint>();
  hinge->connectedBody = collision.rigidbody;
  // The joint and this component share one delay, so the limb lets go and loses its grabbing
  // ability together.
  engine::Object::Destroy(hinge, hold);
  engine::Object::Destroy(this, hold);
}

}  // namespace game
