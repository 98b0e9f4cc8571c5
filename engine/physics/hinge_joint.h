// HingeJoint: a door, a barrier arm or a swinging sign: turns about `axis` through `anchor`,
// optionally between minAngle and maxAngle (degrees).
#pragma once

#include "engine/physics/joint.h"

namespace engine {

class HingeJoint : public Joint {
 public:
  bool useLimits = false;
  float minAngle = -90.0f;
  float maxAngle = 90.0f;
  std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody* b) const override;
};

}  // namespace engine
