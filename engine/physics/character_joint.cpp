/*
 * Builds a ragdoll joint as a Bullet cone-twist constraint, with limits turned from degrees to
 * radians.
 */
#include "engine/physics/character_joint.h"

#include <btBulletDynamicsCommon.h>

#include <glm/trigonometric.hpp>

#include "engine/physics/joint_frames.h"
#include "engine/reflect/type_registry.h"

namespace engine {

VORNHAUL_COMPONENT(CharacterJoint, Joint) {
  VORNHAUL_FIELD(swingAxis);
  VORNHAUL_FIELD(lowTwistLimit);
  VORNHAUL_FIELD(highTwistLimit);
  VORNHAUL_FIELD(swing1Limit);
  VORNHAUL_FIELD(swing2Limit);
}

std::unique_ptr<btTypedConstraint> CharacterJoint::CreateConstraint(btRigidBody& a, btRigidBody* b) const {
  // A cone-twist twists about the frames' X axis (the joint's axis) and swings about Y and Z.
  const JointFrames f = JointFrames::Of(*this, a, b, swingAxis);
  // Without a second body the joint holds `a` to a fixed frame in the world.
  std::unique_ptr<btConeTwistConstraint> joint = b != nullptr ? std::make_unique<btConeTwistConstraint>(a, *b, f.inA, f.inB)
                                                              : std::make_unique<btConeTwistConstraint>(a, f.inA);
  // Bullet takes one span for both directions: -20 to 70 passes 45.
  const float twistSpan = glm::radians(std::abs(highTwistLimit - lowTwistLimit)) * 0.5f;
  // Bullet's first swing span is about Z and its second about Y, hence swing2Limit before
  // swing1Limit.
  joint->setLimit(glm::radians(std::abs(swing2Limit)), glm::radians(std::abs(swing1Limit)), twistSpan);
  return joint;
}

}  // namespace engine
