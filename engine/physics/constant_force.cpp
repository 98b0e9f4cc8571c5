/*
 * Applies the set forces and torques to the object's own body at each fixed step.
 */
#include "engine/physics/constant_force.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"

namespace engine {

VORNHAUL_COMPONENT(ConstantForce, Behaviour) {
  VORNHAUL_FIELD(force);
  VORNHAUL_FIELD(relativeForce);
  VORNHAUL_FIELD(torque);
  VORNHAUL_FIELD(relativeTorque);
}

void ConstantForce::FixedUpdate() {
  // Looked up every step, so a body added or removed later is noticed.
  Rigidbody* body = GetComponent<Rigidbody>();
  if (body == nullptr) return;
  body->AddForce(force);
  body->AddRelativeForce(relativeForce);
  body->AddTorque(torque);
  body->AddRelativeTorque(relativeTorque);
}

}  // namespace engine
