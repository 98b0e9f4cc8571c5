// BoxCollider: a box of `size` around the collider's centre.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};
  std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
};

}  // namespace engine
