// The terrain mesh against the collider built from the same numbers: same heights everywhere,
// including inside the cells, where only the same diagonal gives the same surface.
#include <gtest/gtest.h>

#include <random>

#include "engine/physics/heightfield_collider.h"
#include "engine/reflect/read_context.h"
#include "engine/render/terrain_generator.h"
#include "mesh_checks.h"

namespace {

using engine::Json;
using engine::MeshData;

// The height of the mesh surface above (x, z), from whichever triangle covers the point.
bool MeshHeight(const MeshData& mesh, float x, float z, float& height) {
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    const glm::vec3& a = mesh.positions[mesh.indices[t]];
    const glm::vec3& b = mesh.positions[mesh.indices[t + 1]];
    const glm::vec3& c = mesh.positions[mesh.indices[t + 2]];
    const float det = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
    const float u = ((x - a.x) * (c.z - a.z) - (c.x - a.x) * (z - a.z)) / det;
    const float v = ((b.x - a.x) * (z - a.z) - (x - a.x) * (b.z - a.z)) / det;
    if (u >= -1e-5f && v >= -1e-5f && u + v <= 1.0f + 1e-5f) {
      height = a.y + (b.y - a.y) * u + (c.y - a.y) * v;
      return true;
    }
  }
  return false;
}

struct TerrainCase {
  const char* name;
  int resolution;
  glm::vec3 size;
  unsigned seed;
};

class TerrainMesh : public testing::TestWithParam<TerrainCase> {};

TEST_P(TerrainMesh, MatchesTheColliderOfTheSameHeights) {
  const TerrainCase& c = GetParam();
  std::mt19937 random(c.seed);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  engine::HeightfieldCollider collider;
  collider.resolution = c.resolution;
  collider.size = c.size;
  for (int i = 0; i < c.resolution * c.resolution; ++i) collider.heights.push_back(unit(random));

  Json params = {{"resolution", c.resolution}, {"size", {c.size.x, c.size.y, c.size.z}}, {"heights", collider.heights}};
  engine::ReadContext context("meshes/terrain.json");
  MeshData mesh;
  engine::TerrainGenerator::Generate(params, mesh, context);
  mesh_test::ExpectConsistent(mesh);
  // Random heights make jagged ground where smoothed vertex normals may lean past a face, so the
  // check here is only that every triangle faces up.
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3)
    ASSERT_GT(mesh_test::SeenCounterClockwiseFrom(mesh.positions[mesh.indices[t]], mesh.positions[mesh.indices[t + 1]],
                                                  mesh.positions[mesh.indices[t + 2]]).y, 0.0f);
  ASSERT_EQ(mesh.vertexCount(), std::size_t(c.resolution * c.resolution));
  ASSERT_EQ(mesh.triangleCount(), std::size_t(2 * (c.resolution - 1) * (c.resolution - 1)));

  for (const glm::vec3& p : mesh.positions) EXPECT_NEAR(p.y, collider.SampleHeight(p.x, p.z), 1e-4f);
  for (int k = 0; k < 300; ++k) {
    const float x = unit(random) * c.size.x;
    const float z = unit(random) * c.size.z;
    float height = 0.0f;
    ASSERT_TRUE(MeshHeight(mesh, x, z, height)) << x << ", " << z;
    EXPECT_NEAR(height, collider.SampleHeight(x, z), 1e-3f) << x << ", " << z;
  }
}

const TerrainCase kTerrains[] = {
    {"Small", 2, {10, 3, 10}, 1u},
    {"Oblong", 5, {40, 6, 12}, 2u},
    {"Detailed", 17, {64, 10, 64}, 3u},
};
INSTANTIATE_TEST_SUITE_P(Heightfields, TerrainMesh, testing::ValuesIn(kTerrains),
                         [](const testing::TestParamInfo<TerrainCase>& info) { return std::string(info.param.name); });

TEST(TerrainMesh, SplatBandsColourByHeightAndSlope) {
  // Flat lowland along z = 0, a steep wall in the middle row, a flat plateau at the top.
  const Json params = Json::parse(R"({
    "resolution": 3, "size": [2, 10, 2],
    "heights": [0, 0, 0,  0.5, 0.5, 0.5,  1, 1, 1],
    "splat": [
      {"color": [0.5, 0.5, 0.5], "slope": [45, 90]},
      {"color": [0, 1, 0], "height": [0, 0.3]},
      {"color": [1, 1, 1], "height": [0.7, 1]}
    ]})");
  engine::ReadContext context("meshes/terrain.json");
  MeshData mesh;
  engine::TerrainGenerator::Generate(params, mesh, context);
  ASSERT_EQ(mesh.colors.size(), 9u);
  // Slopes: the rows rise 5 m over 1 m, far steeper than 45 degrees, everywhere but nowhere flat,
  // so the rock band wins even at the bottom and the top.
  for (const glm::vec4& color : mesh.colors) EXPECT_EQ(color, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));

  const Json gentle = Json::parse(R"({
    "resolution": 3, "size": [200, 10, 200],
    "heights": [0, 0, 0,  0.5, 0.5, 0.5,  1, 1, 1],
    "splat": [
      {"color": [0.5, 0.5, 0.5], "slope": [45, 90]},
      {"color": [0, 1, 0], "height": [0, 0.3]},
      {"color": [1, 1, 1], "height": [0.7, 1]}
    ]})");
  MeshData gentleMesh;
  engine::TerrainGenerator::Generate(gentle, gentleMesh, context);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(gentleMesh.colors[std::size_t(i)], glm::vec4(0, 1, 0, 1));      // low: grass
    EXPECT_EQ(gentleMesh.colors[std::size_t(3 + i)], glm::vec4(1, 1, 1, 1));  // no band: white
    EXPECT_EQ(gentleMesh.colors[std::size_t(6 + i)], glm::vec4(1, 1, 1, 1));  // high: snow
  }
}

}  // namespace
