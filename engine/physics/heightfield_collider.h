// HeightfieldCollider: terrain as a grid of heights: resolution × resolution samples, row by row
// along +Z, each 0..1 of `size.y`; the grid spans size.x by size.z from the object's origin towards
// +X and +Z. The samples come from the height-grid asset `heightGrid` (a level's ground, shared with
// its terrain mesh), or for a small terrain written in the scene, from `resolution` and `heights`.
#pragma once

#include <vector>

#include "engine/physics/collider.h"
#include "engine/reflect/asset_ref.h"
#include "engine/reflect/height_grid.h"

namespace engine {

class HeightfieldCollider : public Collider {
 public:
  int resolution = 2;
  glm::vec3 size{100.0f, 10.0f, 100.0f};
  std::vector<float> heights;
  AssetRef<HeightGrid> heightGrid;

  /// The samples in use and their resolution: the grid's when there is one.
  const std::vector<float>& samples() const { return heightGrid ? heightGrid->heights : heights; }
  int sampleResolution() const { return heightGrid ? heightGrid->resolution : resolution; }

  /// The terrain height under a local (x, z) point, as the collision sees it (on its triangles).
  float SampleHeight(float x, float z) const;
  std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
  glm::vec3 ShapeOffset(const glm::vec3& scale) const override;
};

}  // namespace engine
