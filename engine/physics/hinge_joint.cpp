/*
 * Builds Bullet's hinge from the joint's shared frames, turned so that its axis lies where Bullet
 * expects it, with limits given in radians.
 */
#include "engine/physics/hinge_joint.h"

#include <btBulletDynamicsCommon.h>

#include <glm/trigonometric.hpp>

#include "engine/physics/joint_frames.h"
#include "engine/reflect/type_registry.h"

namespace engine {

VORNHAUL_COMPONENT(HingeJoint, Joint) {
  VORNHAUL_FIELD(useLimits);
  VORNHAUL_FIELD(minAngle);
  VORNHAUL_FIELD(maxAngle);
}

std::unique_ptr<btTypedConstraint> HingeJoint::CreateConstraint(btRigidBody& a, btRigidBody* b) const {
  // Bullet's hinge turns about the frames' Z axis: the joint's axis goes there.
  const JointFrames f = JointFrames::Of(*this, a, b, glm::vec3(0, 1, 0));
  // Multiplying by this makes the new frame's columns the old -Z, Y and X, so the third is the
  // joint's axis and the frame stays right-handed.
  const btMatrix3x3 toZ(0, 0, 1, 0, 1, 0, -1, 0, 0);  // X onto Z
  btTransform inA(f.inA.getBasis() * toZ, f.inA.getOrigin());
  btTransform inB(f.inB.getBasis() * toZ, f.inB.getOrigin());
  std::unique_ptr<btHingeConstraint> hinge = b != nullptr ? std::make_unique<btHingeConstraint>(a, *b, inA, inB)
                                                          : std::make_unique<btHingeConstraint>(a, inA);
  if (useLimits) hinge->setLimit(glm::radians(minAngle), glm::radians(maxAngle));
  return hinge;
}

}  // namespace engine
