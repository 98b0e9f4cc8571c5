// SphereCollider: a ball of `radius` around the collider's centre (scaled by the largest axis).
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
};

}  // namespace engine
