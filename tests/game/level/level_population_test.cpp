// Level-1's zombies as the game ships them: the kinds in the numbers placed, every one standing
// where its agent finds the navigation mesh and none in the creek, spread along the road so that
// a run meets them all the way from the start to the finish.
#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_baker.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/reflect/content.h"
#include "engine/reflect/template_library.h"
#include "game/level/autopilot_route.h"
#include "game/state/static_script.h"
#include "level_one.h"
#include "game/zombies/zombie.h"

namespace {

using Kind = game::Zombie::ZombieType;
// The radius of the car's activation volume, with the zombies' own capsules.
constexpr float kVolumeReach = 46.0f;

// Distance along the route's line to the point nearest `p`; the line's points are 10 m apart.
float AlongRoute(const std::vector<glm::vec3>& line, const glm::vec3& p) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < line.size(); ++i)
    if (glm::distance(line[i], p) < glm::distance(line[best], p)) best = i;
  return 10.0f * float(best);
}

TEST(LevelPopulation, LevelOneHasItsZombiesOnTheMeshAlongTheWholeRoad) {
  level_test::LevelOne level;
  std::string error;
  ASSERT_TRUE(level.Load(error)) << error;
  engine::Runtime& runtime = level.runtime();

  // Nothing of the level itself touches a standing zombie: a prop or the ground inside its
  // capsule would kill it before the car arrives.
  runtime.RunFrames(10, 0.02);
  const std::vector<game::Zombie*> zombies = engine::GameObject::FindObjectsOfType<game::Zombie>();
  for (const game::Zombie* z : zombies) EXPECT_FALSE(z->triggered) << z->gameObject().name() << " died standing";
  std::map<Kind, int> kinds;
  for (const game::Zombie* z : zombies) ++kinds[z->zombieType];
  const std::map<Kind, int> placed = {{Kind::Simple, 39}, {Kind::Jumper, 7}, {Kind::Runer, 6}, {Kind::Toxic, 5}, {Kind::Boss, 4}};
  EXPECT_EQ(kinds, placed);

  const std::filesystem::path dataDir = std::filesystem::path(testing::TempDir()) / "level-population";
  std::filesystem::remove_all(dataDir);
  engine::NavMeshBaker baker(dataDir);
  const std::unique_ptr<engine::NavMesh> mesh = baker.Load(1);
  ASSERT_NE(mesh, nullptr);

  engine::GameObject* drowned = engine::GameObject::Find("Drowned");
  ASSERT_NE(drowned, nullptr);
  const glm::vec3 water = drowned->GetComponent<engine::BoxCollider>()->size * 0.5f + glm::vec3(1.0f);
  const auto* route = engine::GameObject::FindObjectOfType<game::AutopilotRoute>();
  ASSERT_NE(route, nullptr);

  std::vector<float> along;
  for (const game::Zombie* z : zombies) {
    const glm::vec3 at = z->transform().position();
    SCOPED_TRACE(z->gameObject().name() + " at " + std::to_string(at.x) + ", " + std::to_string(at.z));
    glm::vec3 onMesh;
    // Standing on the ground, not in the air above it nor buried: the agent finds the mesh at its feet.
    ASSERT_TRUE(mesh->SamplePosition(at, glm::vec3(0.5f, 0.6f, 0.5f), onMesh));
    EXPECT_LT(glm::distance(onMesh, at), 0.6f);
    const glm::vec3 local = drowned->transform().InverseTransformPoint(at);
    EXPECT_TRUE(glm::any(glm::greaterThan(glm::abs(local), water))) << "stands in the creek";
    // It sleeps until the car's activation volume reaches it: those near the start are up already.
    const float fromCar = glm::distance(at, game::StaticScript::curCarForLevel->transform().position());
    if (fromCar > kVolumeReach) {
      EXPECT_FALSE(z->navMeshAgent->enabled()) << fromCar << " m from the car";
    } else if (fromCar < kVolumeReach - 5.0f) {
      EXPECT_TRUE(z->navMeshAgent->enabled()) << fromCar << " m from the car";
    }
    along.push_back(AlongRoute(route->points, at));
  }
  // A run meets zombies within seconds of the start, and never goes long without one, the
  // stretches over the jumps and the creek included.
  std::sort(along.begin(), along.end());
  ASSERT_FALSE(along.empty());
  EXPECT_LE(along.front(), 40.0f);
  for (std::size_t i = 1; i < along.size(); ++i) EXPECT_LE(along[i] - along[i - 1], 130.0f) << "after " << along[i - 1] << " m";
  EXPECT_GE(along.back(), route->points.size() * 10.0f - 120.0f);
}

}  // namespace
