// Aim: the rotations the weapons turn to. A launcher faces its target's bearing without pitch, a
// rocket leaves pitched straight at it, and the electro gun levels itself before each ball. Each
// stays a real rotation where the plain formula would divide by zero (a target straight overhead,
// a car on its roof).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace game {

class Aim {
 public:
  /// The rotation whose forward runs from `from` to `to`, world up as its up; `current` when the two
  /// points coincide. A target straight above or below takes the current forward as its up.
  static glm::quat LookRotation(const glm::vec3& from, const glm::vec3& to, const glm::quat& current);
  /// The turn of `rotation` about the vertical only (its x and z parts dropped). A rotation with no
  /// such turn left (upside down about a level axis) keeps the bearing of its forward direction,
  /// and one looking straight up or down faces along the world's forward.
  static glm::quat YawOnly(const glm::quat& rotation);
};

}  // namespace game
