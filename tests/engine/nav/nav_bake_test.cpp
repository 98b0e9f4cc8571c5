// What the bake takes from a level (static, solid colliders only), what the baked mesh covers,
// and the disk cache: used on the second load, rebuilt when the scene or a setting changes.
#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/prefs/forked_run.h"
#include "engine/prefs/hostile_file.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_mesh_settings.h"
#include "engine/physics/heightfield_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/json.h"
#include "engine/reflect/load_error.h"
#include "engine/reflect/read_context.h"
#include "engine/reflect/type_registry.h"
#include "nav_fixture.h"

namespace nav_test {
namespace {

TEST_F(NavTest, BakeTakesStaticSolidCollidersOnly) {
  Box("Static", 0.0f, 0.0f, glm::vec3(4.0f, 1.0f, 4.0f));
  Box("Trigger", 10.0f, 0.0f, glm::vec3(4.0f, 1.0f, 4.0f))->GetComponent<engine::BoxCollider>()->isTrigger = true;
  Box("Crate", 20.0f, 0.0f, glm::vec3(1.0f))->AddComponent<engine::Rigidbody>();
  // A collider on a child of a body is part of the body, not of the level.
  engine::GameObject* car = engine::GameObject::Create("Car");
  car->AddComponent<engine::Rigidbody>();
  engine::GameObject* bumper = engine::GameObject::Create("Bumper", &car->transform());
  bumper->AddComponent<engine::BoxCollider>();

  engine::GameObject* hill = engine::GameObject::Create("Hill");
  auto* terrain = hill->AddComponent<engine::HeightfieldCollider>();
  terrain->resolution = 3;
  terrain->size = glm::vec3(10.0f, 2.0f, 10.0f);
  terrain->heights.assign(9, 0.5f);

  engine::GameObject* ramp = engine::GameObject::Create("Ramp");
  ramp->transform().SetPosition(glm::vec3(0.0f, 0.0f, 50.0f));
  auto* mesh = ramp->AddComponent<engine::MeshCollider>();
  // Wound so that its normal points down: the bake turns it over, as the collision is two-sided.
  mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  mesh->triangles = {0, 1, 2};

  const engine::NavGeometry geometry = engine::NavMeshBuilder::CollectStaticGeometry();
  EXPECT_EQ(geometry.triangleCount(), 12u + 8u + 1u);
  // The terrain's centre sample sits at half its height, at the grid's middle.
  bool sawTerrainTop = false;
  for (const glm::vec3& v : geometry.vertices) sawTerrainTop |= glm::distance(v, glm::vec3(5.0f, 1.0f, 5.0f)) < 1e-4f;
  EXPECT_TRUE(sawTerrainTop);
  const std::size_t last = geometry.indices.size() - 3;
  const glm::vec3 a = geometry.vertices[std::size_t(geometry.indices[last])];
  const glm::vec3 b = geometry.vertices[std::size_t(geometry.indices[last + 1])];
  const glm::vec3 c = geometry.vertices[std::size_t(geometry.indices[last + 2])];
  EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
  EXPECT_NEAR(geometry.boundsMax.z, 51.0f, 1e-4f);
}

TEST_F(NavTest, BakedTrianglesCoverTheFloorAndLeaveTheObstacleOut) {
  Floor();
  // Too small on top to stand on once the agent's radius is taken off its edges.
  Box("Pillar", 0.0f, 0.0f, glm::vec3(2.0f, 3.0f, 2.0f), 3.0f);
  ASSERT_TRUE(Bake());
  const std::vector<glm::vec3> triangles = nav_.navMesh()->Triangles();
  ASSERT_FALSE(triangles.empty());
  ASSERT_EQ(triangles.size() % 3, 0u);
  float area = 0.0f;
  for (std::size_t i = 0; i < triangles.size(); i += 3) {
    area += 0.5f * glm::length(glm::cross(triangles[i + 1] - triangles[i], triangles[i + 2] - triangles[i]));
    const glm::vec3 centre = (triangles[i] + triangles[i + 1] + triangles[i + 2]) / 3.0f;
    EXPECT_NEAR(centre.y, 0.0f, 0.3f) << "only the floor is walkable";
    EXPECT_FALSE(std::abs(centre.x) < 1.0f && std::abs(centre.z) < 1.0f) << "inside the pillar";
    EXPECT_LE(std::abs(centre.x), 20.0f);
    EXPECT_LE(std::abs(centre.z), 20.0f);
  }
  // The floor less its rim (the ledge cell and the agent's radius, under a metre) and the pillar
  // with the same margin.
  EXPECT_GT(area, 38.0f * 38.0f - 4.0f * 4.0f) << area;
  EXPECT_LT(area, 40.0f * 40.0f - 2.0f * 2.0f) << area;
  glm::vec3 onMesh;
  EXPECT_TRUE(nav_.navMesh()->SamplePosition(glm::vec3(10.0f, 1.0f, 10.0f), glm::vec3(1.0f, 2.0f, 1.0f), onMesh));
  EXPECT_NEAR(onMesh.y, 0.0f, 0.3f);
  EXPECT_FALSE(nav_.navMesh()->SamplePosition(glm::vec3(0.0f, 10.0f, 0.0f), glm::vec3(1.0f, 2.0f, 1.0f), onMesh));
}

TEST_F(NavTest, BakeBoundsLimitTheMesh) {
  Floor();
  auto* settings = engine::GameObject::Create("Navigation")->AddComponent<engine::NavMeshSettings>();
  settings->useBounds = true;
  settings->boundsCenter = glm::vec3(10.0f, 0.0f, 10.0f);
  settings->boundsSize = glm::vec3(10.0f, 4.0f, 10.0f);
  ASSERT_TRUE(Bake());
  for (const glm::vec3& v : nav_.navMesh()->Triangles()) {
    EXPECT_GE(v.x, 5.0f - 1e-3f);
    EXPECT_LE(v.x, 15.0f + 1e-3f);
    EXPECT_GE(v.z, 5.0f - 1e-3f);
  }
}

// A corridor along a road bakes the ground near its line only, bends included: a heightfield of
// 2 m cells over 80 m, a line along x that turns up at its end, 8 m either side.
TEST_F(NavTest, ACorridorBakesOnlyTheGroundAlongItsLine) {
  engine::GameObject* ground = engine::GameObject::Create("Ground");
  ground->transform().SetPosition(glm::vec3(-40.0f, 0.0f, -40.0f));
  auto* terrain = ground->AddComponent<engine::HeightfieldCollider>();
  terrain->resolution = 41;
  terrain->size = glm::vec3(80.0f, 4.0f, 80.0f);
  terrain->heights.assign(41 * 41, 0.25f);
  auto* settings = engine::GameObject::Create("Navigation")->AddComponent<engine::NavMeshSettings>();
  settings->corridor = {{-30.0f, 1.0f, 0.0f}, {20.0f, 1.0f, 0.0f}, {20.0f, 1.0f, 30.0f}};
  settings->corridorRadius = 8.0f;
  ASSERT_TRUE(Bake());
  bool reachedTheBend = false;
  for (const glm::vec3& v : nav_.navMesh()->Triangles()) {
    const bool alongX = v.x >= -30.0f - 10.0f && v.x <= 20.0f + 10.0f && std::abs(v.z) <= 10.0f;
    const bool alongZ = std::abs(v.x - 20.0f) <= 10.0f && v.z >= -10.0f && v.z <= 30.0f + 10.0f;
    EXPECT_TRUE(alongX || alongZ) << v.x << ", " << v.z;
    reachedTheBend |= v.z > 20.0f;
  }
  EXPECT_TRUE(reachedTheBend) << "the line's last leg is baked too";
}

// Two floors with a gap a walker cannot cross, one of them a long, winding corridor of many
// polygons: connected within each floor, to its far end too, never across the gap or off the mesh.
TEST_F(NavTest, ConnectedFollowsTheMeshHoweverLongTheWay) {
  Box("Near", -30.0f, 0.0f, glm::vec3(20.0f, 1.0f, 20.0f));
  // A zigzag of strips, each meeting the next at its end: the way from one end to the other is
  // far longer than the straight line.
  for (int k = 0; k < 12; ++k) {
    Box("Strip", 20.0f + 8.0f * float(k), 0.0f, glm::vec3(3.0f, 1.0f, 60.0f));
    if (k + 1 < 12) Box("Joint", 24.0f + 8.0f * float(k), (k % 2 == 0 ? 28.0f : -28.0f), glm::vec3(11.0f, 1.0f, 4.0f));
  }
  ASSERT_TRUE(Bake());
  const engine::NavMesh& mesh = *nav_.navMesh();
  const glm::vec3 reach(1.0f, 2.0f, 1.0f);
  EXPECT_TRUE(mesh.Connected(glm::vec3(-35.0f, 0.0f, -5.0f), glm::vec3(-25.0f, 0.0f, 5.0f), reach));
  EXPECT_TRUE(mesh.Connected(glm::vec3(20.0f, 0.0f, -20.0f), glm::vec3(108.0f, 0.0f, 20.0f), reach));
  EXPECT_FALSE(mesh.Connected(glm::vec3(-30.0f, 0.0f, 0.0f), glm::vec3(20.0f, 0.0f, 0.0f), reach));
  EXPECT_FALSE(mesh.Connected(glm::vec3(-30.0f, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, 0.0f), reach)) << "the gap has no mesh";
}

TEST_F(NavTest, CacheIsUsedOnTheSecondLoadAndRebuiltWhenTheHashChanges) {
  Floor();
  const std::uint64_t scene = engine::NavMeshBaker::HashBytes("{\"name\": \"Level-1\"}");
  engine::NavMeshBaker first(dataDir_);
  auto baked = first.Load(scene);
  ASSERT_TRUE(baked);
  EXPECT_FALSE(first.loadedFromCache());
  EXPECT_EQ(first.bakeCount(), 1);
  const engine::NavMeshSettings defaults;
  EXPECT_TRUE(std::filesystem::exists(first.CachePath(engine::NavMeshBaker::CacheKey(scene, defaults))));
  EXPECT_EQ(first.CachePath(1).parent_path(), dataDir_ / "navcache");

  engine::NavMeshBaker second(dataDir_);
  auto cached = second.Load(scene);
  ASSERT_TRUE(cached);
  EXPECT_TRUE(second.loadedFromCache());
  EXPECT_EQ(second.bakeCount(), 0);
  EXPECT_EQ(cached->data(), baked->data());
  EXPECT_EQ(cached->polygonCount(), baked->polygonCount());

  // Another scene file: baked afresh.
  auto edited = second.Load(engine::NavMeshBaker::HashBytes("{\"name\": \"Level-1\", \"x\": 1}"));
  ASSERT_TRUE(edited);
  EXPECT_FALSE(second.loadedFromCache());
  EXPECT_EQ(second.bakeCount(), 1);

  // The same scene with another agent size: its own entry.
  engine::NavMeshSettings wide;
  wide.agentRadius = 1.0f;
  EXPECT_NE(engine::NavMeshBaker::CacheKey(scene, wide), engine::NavMeshBaker::CacheKey(scene, defaults));
  ASSERT_TRUE(second.Load(scene, wide));
  EXPECT_FALSE(second.loadedFromCache());
  EXPECT_EQ(second.bakeCount(), 2);
}

TEST_F(NavTest, DamagedCacheFileIsBakedAgain) {
  Floor();
  engine::NavMeshBaker baker(dataDir_);
  ASSERT_TRUE(baker.Load(7));
  const engine::NavMeshSettings defaults;
  const auto path = baker.CachePath(engine::NavMeshBaker::CacheKey(7, defaults));
  std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
  ASSERT_TRUE(baker.Load(7));
  EXPECT_FALSE(baker.loadedFromCache());
  ASSERT_TRUE(baker.Load(7));
  EXPECT_TRUE(baker.loadedFromCache());
}

// Whatever else sits where a cache file belongs is baked over, never waited on or read without end.
TEST_F(NavTest, AHostileCacheFileIsBakedAgainWithoutHanging) {
  Floor();
  const engine::NavMeshSettings defaults;
  for (const engine::HostileFile::Case& hostile : engine::HostileFile::All()) {
    SCOPED_TRACE(hostile.name);
    engine::NavMeshBaker baker(dataDir_);
    const auto path = baker.CachePath(engine::NavMeshBaker::CacheKey(11, defaults));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path.parent_path());
    engine::HostileFile::Plant(hostile.kind, path, 8);
    EXPECT_EQ(engine::ForkedRun::Within(10,
                                        [&] {
                                          engine::LogCapture quiet;
                                          const bool baked = baker.Load(11) != nullptr;
                                          return std::string(baked && !baker.loadedFromCache() ? "baked" : "not baked");
                                        }),
              "baked");
  }
}

TEST_F(NavTest, LevelWithoutWalkableGroundGivesNoMesh) {
  engine::LogCapture log;
  engine::NavMeshBaker baker(dataDir_);
  EXPECT_EQ(baker.Load(3), nullptr);
  EXPECT_TRUE(log.Contains("no static geometry"));
}

// A scene's settings are content: a grid of cells finer than any agent needs is refused at load,
// and a level too wide for its cells is not baked, rather than Recast filling memory.
TEST_F(NavTest, SettingsBeyondTheirRangeAreRefusedAndAnOversizedGridIsNotBaked) {
  struct Case {
    const char* fields;
    const char* field;
  };
  const Case cases[] = {
      {R"({"cellSize": 0.000001})", "cellSize"},
      {R"({"cellHeight": 0})", "cellHeight"},
      {R"({"agentRadius": 1e9})", "agentRadius"},
      {R"({"boundsSize": [1e9, 10, 10]})", "boundsSize"},
  };
  const engine::TypeInfo* info = engine::TypeRegistry::Find<engine::NavMeshSettings>();
  for (const Case& c : cases) {
    auto* settings = engine::GameObject::Create("Navigation")->AddComponent<engine::NavMeshSettings>();
    engine::ReadContext context("scenes/Level.json");
    try {
      info->ReadFields(engine::AsValue(engine::Json::parse(c.fields)), settings, context);
      ADD_FAILURE() << c.fields << " was accepted";
    } catch (const engine::LoadError& e) {
      EXPECT_EQ(e.field(), c.field);
      EXPECT_NE(e.message().find("expects a value from"), std::string::npos) << e.what();
    }
  }

  engine::NavGeometry plain;
  plain.AddTriangle({-50000.0f, 0.0f, -50000.0f}, {50000.0f, 0.0f, -50000.0f}, {0.0f, 0.0f, 50000.0f}, true);
  plain.boundsMin = {-50000.0f, 0.0f, -50000.0f};
  plain.boundsMax = {50000.0f, 0.0f, 50000.0f};
  engine::NavMeshSettings fine;
  fine.cellSize = 0.05f;
  engine::LogCapture log;
  EXPECT_TRUE(engine::NavMeshBuilder::Bake(plain, fine).empty());
  EXPECT_TRUE(log.Contains("bake a smaller part or use larger cells")) << log.text();
}

}  // namespace
}  // namespace nav_test
