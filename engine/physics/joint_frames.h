// JointFrames: a joint's anchor and axes as constraint frames in each Bullet body's own space.
// Internal to the physics library.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/physics/joint.h"

namespace engine {

struct JointFrames {
  btTransform inA;
  btTransform inB;  // in world space when there is no second body
  /// `axis` becomes each frame's X axis, `secondary` its Y axis.
  static JointFrames Of(const Joint& joint, const btRigidBody& a, const btRigidBody* b, const glm::vec3& secondary);
};

}  // namespace engine
