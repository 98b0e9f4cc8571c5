// Level-1's zombies as the game ships them: the kinds in the numbers placed, every one standing
// where its agent finds the navigation mesh and none in the creek, spread along the road so that
// a run meets them all the way from the start to the finish; its spawn points in the same way, clear
// of the jumps and the creek, thickest at the start and before the finish; the rocks its placement
// tool re-creates as the run starts.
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
#include "game/zombies/zombie_dot_spawner.h"
#include "game/zombies/zombie_spawn_dot.h"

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
    // Within a metre of the mesh, well inside the reach from which an agent is put on it.
    ASSERT_TRUE(mesh->SamplePosition(at, glm::vec3(1.0f, 1.0f, 1.0f), onMesh));
    EXPECT_LT(glm::distance(onMesh, at), 1.0f);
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

TEST(LevelPopulation, LevelOneSpawnPointsStandOnTheMeshClearOfTheJumpsAndTheCreek) {
  engine::Runtime runtime;
  engine::PhysicsWorld physics;
  runtime.AddSubsystem(&physics);
  std::unique_ptr<engine::Content> content = *engine::Content::Open(engine::Content::DefaultRoot());
  game::StaticScript::Reset();
  game::StaticScript::curCar = &content->templates().Get("Car1");
  content->RegisterScenes(runtime.scenes());
  std::string error;
  const long spawnedBefore = game::ZombieSpawnDot::spawnedCount();
  ASSERT_TRUE(runtime.scenes().LoadNow(runtime.scenes().IndexOf("Level-1"), &error)) << error;
  runtime.RunFrames(10, 0.02);
  // The car's activation volume reaches no point where the car stands, so the start is no wall.
  EXPECT_EQ(game::ZombieSpawnDot::spawnedCount(), spawnedBefore);
  const std::vector<game::ZombieSpawnDot*> points = engine::GameObject::FindObjectsOfType<game::ZombieSpawnDot>();
  EXPECT_GE(points.size(), 450u);
  EXPECT_LE(points.size(), 750u);

  const auto* spawner = engine::GameObject::FindObjectOfType<game::ZombieDotSpawner>();
  ASSERT_NE(spawner, nullptr);
  std::vector<std::string> kinds;
  for (const auto& prefab : spawner->zombiePrefabs) kinds.push_back(prefab ? prefab->name() : "");
  EXPECT_EQ(kinds, (std::vector<std::string>{"ZombieRunner", "ZombieToxic", "ZombieBoss", "ZombieSimple", "ZombieJumper"}));
  ASSERT_TRUE(spawner->zombieDotObject);
  EXPECT_EQ(spawner->zombieDotObject->name(), "ZombieDot");
  // The recorded rocks stand again, once, as the level starts.
  std::size_t rocks = 0;
  for (engine::Transform* t : engine::GameObject::FindObjectsOfType<engine::Transform>())
    if (t->gameObject().tag() == game::ZombieDotSpawner::kSpawnedTag && t->gameObject().name() == "Rock") ++rocks;
  EXPECT_GT(spawner->sceneObjectsName.size(), 0u);
  EXPECT_EQ(rocks, spawner->sceneObjectsName.size());

  const std::filesystem::path dataDir = std::filesystem::path(testing::TempDir()) / "level-spawn-points";
  std::filesystem::remove_all(dataDir);
  engine::NavMeshBaker baker(dataDir);
  const std::unique_ptr<engine::NavMesh> mesh = baker.Load(2);
  ASSERT_NE(mesh, nullptr);
  const auto* route = engine::GameObject::FindObjectOfType<game::AutopilotRoute>();
  ASSERT_NE(route, nullptr);
  // Where a car leaves the ground or crosses the water: a zombie standing up there would throw
  // it off its line into the air.
  std::vector<std::pair<float, float>> keepOut;
  for (const char* jump : {"Jump1", "Jump2"}) {
    const engine::GameObject* kicker = engine::GameObject::Find(jump);
    ASSERT_NE(kicker, nullptr) << jump;
    const float at = AlongRoute(route->points, kicker->transform().position());
    keepOut.emplace_back(at - 25.0f, at + 45.0f);
  }
  const engine::GameObject* drowned = engine::GameObject::Find("Drowned");
  ASSERT_NE(drowned, nullptr);
  const float creek = AlongRoute(route->points, drowned->transform().position());
  keepOut.emplace_back(creek - 30.0f, creek + 30.0f);

  std::map<std::string, int> made;
  int start = 0, finish = 0;
  const float length = float(route->points.size()) * 10.0f;
  for (const game::ZombieSpawnDot* point : points) {
    const glm::vec3 at = point->transform().position();
    SCOPED_TRACE("point at " + std::to_string(at.x) + ", " + std::to_string(at.z));
    ASSERT_TRUE(point->zombiePrefab);
    ++made[point->zombiePrefab->name()];
    EXPECT_EQ(point->gameObject().layer(), content->project().LayerIndex("ZombieDot"));
    glm::vec3 onMesh;
    // Within a metre of the mesh, well inside the reach from which an agent is put on it.
    ASSERT_TRUE(mesh->SamplePosition(at, glm::vec3(1.0f, 1.0f, 1.0f), onMesh));
    EXPECT_LT(glm::distance(onMesh, at), 1.0f);
    const float along = AlongRoute(route->points, at);
    for (const auto& [from, to] : keepOut) EXPECT_FALSE(from < along && along < to) << along << " m along the road";
    EXPECT_GE(along, 45.0f);
    start += along < 130.0f ? 1 : 0;
    finish += along > length - 140.0f ? 1 : 0;
  }
  EXPECT_EQ(made.size(), 5u) << "every kind stands somewhere";
  EXPECT_GT(made["ZombieSimple"], int(points.size()) / 2) << "most are the plain walkers";
  EXPECT_GE(start, 100) << "a crowd past the start line";
  EXPECT_GE(finish, 150) << "a horde before the finish";
  game::StaticScript::Reset();
  runtime.RemoveSubsystem(&physics);
}

}  // namespace
