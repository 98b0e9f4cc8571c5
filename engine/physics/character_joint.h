// CharacterJoint: a ragdoll limb's joint: twist about `axis` between the twist limits and swing
// of up to swing1Limit about `swingAxis` and swing2Limit about the third axis (degrees).
#pragma once

#include "engine/physics/joint.h"

namespace engine {

class CharacterJoint : public Joint {
 public:
  glm::vec3 swingAxis{0.0f, 1.0f, 0.0f};
  float lowTwistLimit = -20.0f;
  float highTwistLimit = 70.0f;
  float swing1Limit = 40.0f;
  float swing2Limit = 40.0f;
  std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody* b) const override;
};

}  // namespace engine
