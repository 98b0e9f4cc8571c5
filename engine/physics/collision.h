// Collision: what OnCollisionEnter receives: the other collider and its body, the contact points
// and the velocity of the other side relative to this one.
#pragma once

#include <glm/vec3.hpp>

#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
  glm::vec3 point{0.0f};
  /// Points from the other collider towards this one.
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
  float separation = 0.0f;
};

struct Collision {
  Collider* collider = nullptr;  ///< the other side's collider
  Rigidbody* rigidbody = nullptr;  ///< the other side's body, or null for a static collider
  GameObject* gameObject = nullptr;  ///< the other collider's object
  std::vector<ContactPoint> contacts;
  /// This side's velocity relative to the other's at the first contact, as the impact speed reads.
  glm::vec3 relativeVelocity{0.0f};
};

}  // namespace engine
