// MeshCollider: a shape from triangles: their convex hull when `convex` (the only kind a dynamic
// body may use), else the triangle mesh itself (static ground, rocks, ramps).
#pragma once

#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  bool convex = false;
  std::vector<glm::vec3> vertices;
  /// Three vertex indices per triangle.
  std::vector<int> triangles;
  std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
};

}  // namespace engine
