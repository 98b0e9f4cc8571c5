#include "engine/physics/heightfield_collider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"

namespace engine {
namespace {

// Bullet reads the heights from memory it does not own; the shape carries its own copy.
struct HeightSamples {
  std::vector<float> samples;
};
struct OwnedHeightfield final : HeightSamples, btHeightfieldTerrainShape {
  OwnedHeightfield(std::vector<float> heights, int resolution, float maxHeight)
      : HeightSamples{std::move(heights)},
        btHeightfieldTerrainShape(resolution, resolution, samples.data(), 1.0f, 0.0f, maxHeight, 1, PHY_FLOAT, false) {}
};

}  // namespace

VORNHAUL_COMPONENT(HeightfieldCollider, Collider) {
  // The heights come in the file, resolution squared of them; 4097 is a terrain of 16 million samples.
  VORNHAUL_FIELD_IN(resolution, 2, 4097);
  VORNHAUL_FIELD(size);
  VORNHAUL_FIELD(heights);
  VORNHAUL_FIELD(heightGrid);
}

float HeightfieldCollider::SampleHeight(float x, float z) const {
  const std::vector<float>& heights = samples();
  const int resolution = sampleResolution();
  if (resolution < 2 || heights.size() < std::size_t(resolution) * std::size_t(resolution)) return 0.0f;
  const float cellX = size.x / float(resolution - 1);
  const float cellZ = size.z / float(resolution - 1);
  const float fx = std::clamp(x / cellX, 0.0f, float(resolution - 1));
  const float fz = std::clamp(z / cellZ, 0.0f, float(resolution - 1));
  const int ix = std::min(int(fx), resolution - 2);
  const int iz = std::min(int(fz), resolution - 2);
  const float tx = fx - float(ix);
  const float tz = fz - float(iz);
  auto h = [&](int i, int j) { return heights[std::size_t(j) * std::size_t(resolution) + std::size_t(i)] * size.y; };
  // Each cell is two triangles split from (x+1, z) to (x, z+1), as the collision shape cuts it.
  if (tx + tz <= 1.0f) return h(ix, iz) + (h(ix + 1, iz) - h(ix, iz)) * tx + (h(ix, iz + 1) - h(ix, iz)) * tz;
  return h(ix + 1, iz + 1) + (h(ix, iz + 1) - h(ix + 1, iz + 1)) * (1.0f - tx) +
         (h(ix + 1, iz) - h(ix + 1, iz + 1)) * (1.0f - tz);
}

std::unique_ptr<btCollisionShape> HeightfieldCollider::CreateShape(const glm::vec3& scale) const {
  const std::vector<float>& heights = samples();
  const int resolution = sampleResolution();
  const std::size_t count = std::size_t(std::max(resolution, 0)) * std::size_t(std::max(resolution, 0));
  if (resolution < 2 || heights.size() != count) {
    Log::Error("'{}': a terrain of resolution {} needs {} heights, it has {}", name(), resolution, count, heights.size());
    return nullptr;
  }
  const float height = std::max(size.y * scale.y, 1e-3f);
  std::vector<float> samples(heights.size());
  for (std::size_t i = 0; i < heights.size(); ++i) samples[i] = std::clamp(heights[i], 0.0f, 1.0f) * height;
  auto shape = std::make_unique<OwnedHeightfield>(std::move(samples), resolution, height);
  shape->setLocalScaling(btVector3(size.x * scale.x / float(resolution - 1), 1.0f, size.z * scale.z / float(resolution - 1)));
  return shape;
}

glm::vec3 HeightfieldCollider::ShapeOffset(const glm::vec3& scale) const {
  // Bullet centres the grid on its origin and its height range on the middle; ours starts at the
  // object's origin and at height 0.
  return glm::vec3(size.x * scale.x, std::max(size.y * scale.y, 1e-3f), size.z * scale.z) * 0.5f;
}

}  // namespace engine
