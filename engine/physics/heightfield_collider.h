// HeightfieldCollider: terrain as a grid of heights. `heights` holds resolution × resolution
// samples, row by row along +Z, each 0..1 of `size.y`; the grid spans size.x by size.z from the
// object's origin towards +X and +Z.
#pragma once

#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class HeightfieldCollider : public Collider {
 public:
  int resolution = 2;
  glm::vec3 size{100.0f, 10.0f, 100.0f};
  std::vector<float> heights;

  /// The terrain height under a local (x, z) point, as the collision sees it (on its triangles).
  float SampleHeight(float x, float z) const;
  std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
  glm::vec3 ShapeOffset(const glm::vec3& scale) const override;
};

}  // namespace engine
