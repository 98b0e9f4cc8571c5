/*
 * Enters the joint in the physics world on enable and takes it out on disable; its constraint is
 * built in the next physics step.
 */
#include "engine/physics/joint.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"

namespace engine {

VORNHAUL_COMPONENT(Joint, Behaviour) {
  VORNHAUL_FIELD(connectedBody);
  VORNHAUL_FIELD(anchor);
  VORNHAUL_FIELD(axis);
}

void Joint::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Get()) world->Register(*this);
}

void Joint::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Get()) world->Unregister(*this);
}

}  // namespace engine
