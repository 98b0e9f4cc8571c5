/*
 * Builds look and yaw rotations in a y-up world whose forward is z, testing for degenerate input
 * before dividing. Neither function keeps state.
 */
#include "game/combat/aim.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace game {

namespace {
// Compared with squared lengths, so it means a distance of about 1e-6.
constexpr float kTiny = 1e-12f;
// Closer to vertical than this, world up no longer tells a look rotation which way is up.
constexpr float kNearlyVertical = 0.9999f;
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
}  // namespace

glm::quat Aim::LookRotation(const glm::vec3& from, const glm::vec3& to, const glm::quat& current) {
  glm::vec3 direction = to - from;
  if (glm::dot(direction, direction) < kTiny) return current;
  direction = glm::normalize(direction);
  glm::vec3 up = kUp;
  if (std::abs(glm::dot(direction, up)) > kNearlyVertical) up = current * glm::vec3(0.0f, 0.0f, 1.0f);
  // Reached when the current forward is vertical too; z is level, so it cannot line up with a
  // vertical direction.
  if (std::abs(glm::dot(direction, up)) > kNearlyVertical) up = glm::vec3(0.0f, 0.0f, 1.0f);
  return glm::quatLookAtLH(direction, up);
}

glm::quat Aim::YawOnly(const glm::quat& rotation) {
  const glm::quat turn(rotation.w, 0.0f, rotation.y, 0.0f);
  const float length = std::sqrt(turn.w * turn.w + turn.y * turn.y);
  // For example, w 0.4 and y 0.3 have length 0.5 and become 0.8 and 0.6.
  if (length > 1e-6f) return glm::quat(turn.w / length, 0.0f, turn.y / length, 0.0f);
  const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  if (forward.x * forward.x + forward.z * forward.z < kTiny) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const float yaw = std::atan2(forward.x, forward.z);
  return glm::angleAxis(yaw, kUp);
}

}  // namespace game
