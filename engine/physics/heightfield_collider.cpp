#include "engine/physics/heightfield_collider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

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

  // The triangles of the cells that reach the box, as Bullet's own walk hands them over (rows along
  // +Z, cells along +X, each cell's two triangles with the same corners, order and numbers), but
  // without the cells that lie wholly above or below the box. Bullet walks every cell under the
  // box in x and z and a cell more on every side, and its callers then drop each triangle that
  // misses the box: a car on its wheels rides a few decimetres above the road, so that walk was
  // most of what its body cost against the ground every step.
  void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin, const btVector3& aabbMax) const override {
    const btVector3& scale = m_localScaling;
    // Cell x covers [x, x + 1] after the grid's shift by half its width, in scaled units.
    auto cells = [](btScalar low, btScalar high, btScalar cellSize, btScalar half, int cellCount, int& first, int& last) {
      if (!(low <= high)) return;  // an empty box, or one of a body whose pose went bad (NaN)
      const btScalar a = std::clamp(low / cellSize + half, btScalar(-1), btScalar(cellCount));
      const btScalar b = std::clamp(high / cellSize + half, btScalar(-1), btScalar(cellCount));
      first = std::max(0, int(std::floor(a)));
      last = std::min(cellCount - 1, int(std::floor(b)));
    };
    int x0 = 0, x1 = -1, z0 = 0, z1 = -1;
    cells(aabbMin.x() - kSlack, aabbMax.x() + kSlack, scale.x(), m_width * btScalar(0.5), m_heightStickWidth - 1, x0, x1);
    cells(aabbMin.z() - kSlack, aabbMax.z() + kSlack, scale.z(), m_length * btScalar(0.5), m_heightStickLength - 1, z0, z1);
    // The box's height range in the samples' own units.
    const btScalar low = (aabbMin.y() - kSlack) / scale.y() + m_localOrigin.y();
    const btScalar high = (aabbMax.y() + kSlack) / scale.y() + m_localOrigin.y();
    if (!(low <= high)) return;
    const std::size_t stride = std::size_t(m_heightStickWidth);
    btVector3 v[3];
    for (int z = z0; z <= z1; ++z) {
      const float* row = samples.data() + std::size_t(z) * stride;
      const float* next = row + stride;
      for (int x = x0; x <= x1; ++x) {
        const float bottom = std::min({row[x], row[x + 1], next[x], next[x + 1]});
        const float top = std::max({row[x], row[x + 1], next[x], next[x + 1]});
        if (top < low || bottom > high) continue;
        getVertex(x, z, v[0]);
        getVertex(x, z + 1, v[1]);
        getVertex(x + 1, z, v[2]);
        callback->processTriangle(v, 2 * x, z);
        getVertex(x + 1, z, v[0]);
        getVertex(x, z + 1, v[1]);
        getVertex(x + 1, z + 1, v[2]);
        callback->processTriangle(v, 2 * x + 1, z);
      }
    }
  }
  // A centimetre more than the box on every side, so that rounding never drops a triangle that
  // touches it.
  static constexpr btScalar kSlack = btScalar(0.01);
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
