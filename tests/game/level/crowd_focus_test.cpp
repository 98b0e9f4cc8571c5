// The crowd's focus follows the run's car: the zombies nearest the car get full avoidance as it
// drives, a new car takes over the focus, and a car that is gone leaves no dangling focus.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_mesh_settings.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/box_collider.h"
#include "game/level/crowd_focus.h"
#include "game/state/static_script.h"

namespace {

class CrowdFocusTest : public testing::Test {
 protected:
  CrowdFocusTest() {
    game::StaticScript::Reset();
    runtime_.AddSubsystem(&nav_);
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->transform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
    ground->AddComponent<engine::BoxCollider>()->size = glm::vec3(60.0f, 1.0f, 10.0f);
    const engine::NavMeshSettings settings;
    nav_.SetNavMesh(engine::NavMesh::FromData(
        engine::NavMeshBuilder::Bake(engine::NavMeshBuilder::CollectStaticGeometry(), settings)));
    nav_.hordeRules().fullAvoidanceAgents = 3;
    // A row of standing zombies along the road, 5 m apart.
    for (int i = 0; i < 10; ++i) {
      engine::GameObject* zombie = engine::GameObject::Create("Zombie");
      zombie->transform().SetPosition(glm::vec3(-22.5f + 5.0f * float(i), 0.0f, 0.0f));
      zombies_.push_back(zombie->AddComponent<engine::NavMeshAgent>());
    }
    engine::GameObject::Create("Navigation")->AddComponent<game::CrowdFocus>();
  }
  ~CrowdFocusTest() override {
    game::StaticScript::Reset();
    runtime_.RemoveSubsystem(&nav_);
  }

  engine::GameObject* Car(float x) {
    engine::GameObject* car = engine::GameObject::Create("Car");
    car->transform().SetPosition(glm::vec3(x, 0.5f, 2.0f));
    return car;
  }
  void Frame() { runtime_.RunFrames(1, 1.0 / 60.0); }
  /// Which zombies of the row have full avoidance, as a string of 0 and 1 from the west end.
  std::string Avoiding() const {
    std::string out;
    for (const engine::NavMeshAgent* zombie : zombies_) out += zombie->fullAvoidance() ? '1' : '0';
    return out;
  }

  engine::Runtime runtime_;
  engine::NavigationSystem nav_;
  std::vector<engine::NavMeshAgent*> zombies_;
};

TEST_F(CrowdFocusTest, TheZombiesNearestTheCarGetFullAvoidanceWhereverItDrives) {
  ASSERT_NE(nav_.navMesh(), nullptr);
  engine::GameObject* car = Car(-25.0f);
  game::StaticScript::curCarForLevel = car;
  Frame();
  EXPECT_EQ(Avoiding(), "1110000000");
  car->transform().SetPosition(glm::vec3(2.5f, 0.5f, 2.0f));
  Frame();
  EXPECT_EQ(Avoiding(), "0000111000");

  // The run restarts with a new car at the far end; the old one is gone.
  engine::Object::DestroyImmediate(car);
  game::StaticScript::curCarForLevel = Car(25.0f);
  Frame();
  EXPECT_EQ(Avoiding(), "0000000111");

  // No car at all: the crowd keeps running, with no focus to measure from.
  engine::Object::DestroyImmediate(game::StaticScript::curCarForLevel.get());
  Frame();
  EXPECT_EQ(nav_.agentCount(), 10);
}

}  // namespace
