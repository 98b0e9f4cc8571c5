/*
 * Builds Bullet's capsule along the chosen axis from the scaled radius and total height.
 */
#include "engine/physics/capsule_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/reflect/type_registry.h"

namespace engine {

VORNHAUL_COMPONENT(CapsuleCollider, Collider) {
  VORNHAUL_FIELD(radius);
  VORNHAUL_FIELD(height);
  VORNHAUL_FIELD(direction);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec3& scale) const {
  const int axis = std::clamp(direction, 0, 2);
  const glm::vec3 s = glm::abs(scale);
  const float along = s[axis];
  // The section must stay round, so the larger cross scale wins: scale (1, 2, 3) along Y gives 3.
  const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  const float r = std::max(radius * across, 1e-3f);
  // Bullet's height is the straight part between the caps.
  const float straight = std::max(height * along - 2.0f * r, 0.0f);
  // There, radius 0.5 and height 2 give r 1.5 and a straight part of 1.
  switch (axis) {
    case 0: return std::make_unique<btCapsuleShapeX>(r, straight);
    case 2: return std::make_unique<btCapsuleShapeZ>(r, straight);
    default: return std::make_unique<btCapsuleShape>(r, straight);
  }
}

}  // namespace engine
