/*
 * Builds a Bullet sphere for the collider.
 */
#include "engine/physics/sphere_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/reflect/type_registry.h"

namespace engine {

VORNHAUL_COMPONENT(SphereCollider, Collider) { VORNHAUL_FIELD(radius); }

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const glm::vec3& scale) const {
  const float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  // Radius 0.5 at scale (1, -3, 2) gives 1.5; the floor keeps a zero scale from giving a zero
  // radius.
  return std::make_unique<btSphereShape>(std::max(radius * largest, 1e-3f));
}

}  // namespace engine
