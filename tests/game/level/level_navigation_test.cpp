// Level-1 as the game ships it has a navigation mesh for its zombies: baked from the level's
// ground, it covers the road and both shoulders from the start to beyond the finish, and a zombie
// can walk the road's length on each side of the creek. The second load comes from the cache.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_baker.h"
#include "engine/nav/nav_mesh_settings.h"
#include "engine/physics/physics_world.h"
#include "engine/reflect/content.h"
#include "engine/reflect/template_library.h"
#include "game/level/autopilot_route.h"
#include "game/state/static_script.h"
#include "level_one.h"

namespace {

TEST(LevelNavigation, LevelOneHasAMeshAlongItsRoadAndShouldersThatTheCacheGivesBack) {
  level_test::LevelOne level;
  std::string error;
  ASSERT_TRUE(level.Load(error)) << error;
  const auto* settings = engine::GameObject::FindObjectOfType<engine::NavMeshSettings>();
  ASSERT_NE(settings, nullptr) << "the level brings no bake settings, so the game gives it no mesh";
  // Cut for the common zombies' agents (tools/humanoid); the Boss is broader and only keeps a
  // wider berth from walls and the others.
  EXPECT_LE(settings->agentRadius, 0.35f);
  EXPECT_LE(settings->agentHeight, 1.8f);
  const auto* route = engine::GameObject::FindObjectOfType<game::AutopilotRoute>();
  ASSERT_NE(route, nullptr);
  ASSERT_GE(route->points.size(), 50u);

  const std::filesystem::path dataDir = std::filesystem::path(testing::TempDir()) / "level-navigation";
  std::filesystem::remove_all(dataDir);
  engine::NavMeshBaker baker(dataDir);
  const std::unique_ptr<engine::NavMesh> mesh = baker.Load(1);
  ASSERT_NE(mesh, nullptr);
  EXPECT_FALSE(baker.loadedFromCache());
  const std::unique_ptr<engine::NavMesh> again = baker.Load(1);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(baker.loadedFromCache());
  EXPECT_EQ(baker.bakeCount(), 1);
  EXPECT_EQ(again->data(), mesh->data());

  // Each point of the road's line, and the middle of each shoulder beside it, is on the mesh,
  // except where the road breaks off for the creek, which no zombie crosses: the points on the
  // mesh form at most two runs, each walkable from its first point to every other.
  const glm::vec3 reach(0.5f, 2.5f, 0.5f);
  const float shoulder = route->roadWidth * 0.5f + 1.0f;
  const std::vector<glm::vec3>& line = route->points;
  std::vector<std::vector<glm::vec3>> runs(1);
  std::vector<std::size_t> off;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const glm::vec3 ahead = line[std::min(i + 1, line.size() - 1)] - line[i > 0 ? i - 1 : 0];
    const glm::vec3 side = glm::normalize(glm::vec3(ahead.z, 0.0f, -ahead.x));
    glm::vec3 onMesh;
    bool covered = true;
    for (const glm::vec3& at : {line[i], line[i] - side * shoulder, line[i] + side * shoulder})
      covered = mesh->SamplePosition(at, reach, onMesh) && covered;
    if (covered) {
      runs.back().push_back(line[i]);
    } else {
      off.push_back(i);
      if (!runs.back().empty()) runs.emplace_back();
    }
  }
  if (runs.back().empty()) runs.pop_back();
  ASSERT_LE(off.size(), 2u) << "points of the road off the mesh: the first is #" << off.front();
  if (off.size() == 2) {
    EXPECT_EQ(off[1], off[0] + 1) << "off the mesh in two places";
  }
  EXPECT_LE(runs.size(), 2u);
  for (const auto& run : runs) {
    for (const glm::vec3& p : run) {
      EXPECT_TRUE(mesh->Connected(run.front(), p, reach)) << "no way along the road to " << p.x << ", " << p.z;
    }
  }
  // The start and the finish are on the mesh: the road's line runs from one to beyond the other.
  EXPECT_EQ(runs.front().front(), line.front());
  EXPECT_EQ(runs.back().back(), line.back());
}

}  // namespace
