// Level-1's obstacles as the game ships them: barrels among the zombie groups, breakables, spark
// rails and rocks, stands behind activators; none of the solid ones on the road the autopilot
// drives, and nothing goes off, breaks or falls over while the level stands waiting for the car.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/content.h"
#include "game/combat/obstacle_destroy.h"
#include "game/combat/obstacle_particle_spawn.h"
#include "game/combat/obstacles_explosion.h"
#include "game/combat/tree_activator.h"
#include "game/level/autopilot_route.h"
#include "game/state/static_script.h"
#include "level_one.h"
#include "game/zombies/zombie.h"

namespace {

// Distance on the ground from `p` to the route's line.
float FromRoute(const std::vector<glm::vec3>& line, glm::vec3 p) {
  p.y = 0.0f;
  float best = 1e9f;
  for (std::size_t i = 1; i < line.size(); ++i) {
    glm::vec3 a = line[i - 1], b = line[i];
    a.y = b.y = 0.0f;
    const glm::vec3 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    best = std::min(best, glm::distance(p, a + ab * t));
  }
  return best;
}

template <class T> std::vector<engine::GameObject*> Carrying() {
  std::vector<engine::GameObject*> out;
  for (T* c : engine::GameObject::FindObjectsOfType<T>()) out.push_back(&c->gameObject());
  return out;
}

TEST(LevelObstacles, LevelOneHasItsObstaclesOffTheRoadAndTheyWaitForTheCar) {
  level_test::LevelOne level;
  std::string error;
  ASSERT_TRUE(level.Load(error)) << error;
  engine::Runtime& runtime = level.runtime();

  const std::vector<engine::GameObject*> explosives = Carrying<game::ObstaclesExplosion>();
  const std::vector<engine::GameObject*> breakables = Carrying<game::ObstacleDestroy>();
  const std::vector<engine::GameObject*> sparking = Carrying<game::ObstacleParticleSpawn>();
  const std::vector<engine::GameObject*> activators = Carrying<game::TreeActivator>();
  EXPECT_GE(explosives.size(), 9u);
  EXPECT_GE(breakables.size(), 30u);
  EXPECT_GE(sparking.size(), 40u);
  EXPECT_GE(activators.size(), 8u) << "the tree stands and the lamp rows";

  const auto* route = engine::GameObject::FindObjectOfType<game::AutopilotRoute>();
  ASSERT_NE(route, nullptr);
  const std::vector<game::Zombie*> zombies = engine::GameObject::FindObjectsOfType<game::Zombie>();
  // Every barrel stands among zombies, in reach of its blast; each explosive off the road's middle
  // is a choice the driver makes, each on it one the car meets.
  int onRoad = 0;
  for (engine::GameObject* e : explosives) {
    SCOPED_TRACE(e->name());
    const glm::vec3 at = e->transform().position();
    const float reach = e->GetComponent<game::ObstaclesExplosion>()->overlapRadius + 4.0f;
    EXPECT_TRUE(std::any_of(zombies.begin(), zombies.end(),
                            [&](const game::Zombie* z) { return glm::distance(z->transform().position(), at) < reach; }));
    if (FromRoute(route->points, at) < route->roadWidth / 2) ++onRoad;
  }
  EXPECT_GE(onRoad, 4) << "the autopilot's run meets barrels";

  // Nothing solid stands where the car drives: the rails and rocks, the stand trees and the lamps.
  std::vector<engine::GameObject*> solid = sparking;
  for (engine::Rigidbody* body : engine::GameObject::FindObjectsOfType<engine::Rigidbody>())
    if (body->gameObject().layer() == 23) solid.push_back(&body->gameObject());
  for (engine::GameObject* s : solid)
    EXPECT_GT(FromRoute(route->points, s->transform().position()), route->roadWidth / 2 + 0.5f) << s->name();

  // Four seconds on, nothing has gone off or broken and every stand tree and lamp still stands.
  std::vector<std::pair<engine::Ref<engine::GameObject>, std::string>> all;
  std::vector<engine::GameObject*> watched = solid;
  watched.insert(watched.end(), explosives.begin(), explosives.end());
  watched.insert(watched.end(), breakables.begin(), breakables.end());
  for (engine::GameObject* go : watched) {
    const glm::vec3 at = go->transform().position();
    all.emplace_back(go, go->name() + " at " + std::to_string(at.x) + ", " + std::to_string(at.z));
  }
  runtime.RunFrames(200, 0.02);
  for (const auto& [go, where] : all) {
    ASSERT_TRUE(go) << where << " went before the car came";
    EXPECT_FALSE(go->destroyPending()) << go->name();
    if (go->layer() == 23) {
      EXPECT_NE(go->GetComponent<engine::Rigidbody>(), nullptr) << go->name();
      EXPECT_GT(go->transform().up().y, 0.97f) << go->name() << " at " << go->transform().position().x << ", "
                                                << go->transform().position().z << " fell over by itself";
    }
  }
  for (const game::Zombie* z : engine::GameObject::FindObjectsOfType<game::Zombie>())
    EXPECT_FALSE(z->triggered) << z->gameObject().name() << " died standing";
}

}  // namespace
