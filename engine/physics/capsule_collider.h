// CapsuleCollider: a capsule of total `height` (caps included) and `radius` along the local axis
// `direction` (0 = X, 1 = Y, 2 = Z), as zombies and other standing bodies use.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
};

}  // namespace engine
