/*
 * Makes one orthonormal world frame from a joint's anchor and axis, then expresses it in each
 * body's centre-of-mass space.
 */
#include "engine/physics/joint_frames.h"

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"

namespace engine {

JointFrames JointFrames::Of(const Joint& joint, const btRigidBody& a, const btRigidBody* b, const glm::vec3& secondary) {
  const Transform& t = joint.transform();
  const glm::vec3 anchorWorld = t.TransformPoint(joint.anchor);
  glm::vec3 x = glm::normalize(t.TransformDirection(glm::length(joint.axis) > 0 ? joint.axis : glm::vec3(1, 0, 0)));
  glm::vec3 y = t.TransformDirection(secondary);
  y = y - x * glm::dot(x, y);
  // A secondary parallel to the axis leaves nothing: with both (0, 1, 0) on an unrotated object,
  // x.y is 1, so world X becomes y.
  if (glm::length(y) < 1e-4f) y = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) - x * x.y : glm::vec3(1, 0, 0) - x * x.x;
  y = glm::normalize(y);
  const glm::vec3 z = glm::cross(x, y);
  // The constructor takes rows, so x, y and z end up as columns.
  btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
  const btTransform world(basis, ToBt(anchorWorld));
  JointFrames frames;
  frames.inA = a.getCenterOfMassTransform().inverse() * world;
  frames.inB = b != nullptr ? b->getCenterOfMassTransform().inverse() * world : world;
  return frames;
}

}  // namespace engine
