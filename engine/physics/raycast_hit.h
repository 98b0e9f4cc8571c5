// RaycastHit: the first thing a ray or a sphere cast met.
#pragma once

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
};

}  // namespace engine
