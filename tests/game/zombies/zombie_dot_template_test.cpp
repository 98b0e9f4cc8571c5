// The spawn point template as the game ships it, in a physics world with the project's layers: only
// the car's activation volume makes a point draw (the car's body, zombies, props and the ground
// never do, so no zombie stands up under the wheels), and the zombie a point makes inside the
// volume wakes at once though the volume never crossed its edge.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/reflect/content.h"
#include "engine/reflect/template_library.h"
#include "game/state/static_script.h"
#include "game/zombies/zombie.h"
#include "game/zombies/zombie_spawn_dot.h"

namespace {

constexpr float kVolumeRadius = 45.0f;
constexpr int kPoints = 40;

class DotWorld {
 public:
  DotWorld() : spawnedBefore_(game::ZombieSpawnDot::spawnedCount()), content_(*engine::Content::Open(engine::Content::DefaultRoot())) {
    runtime_.time().fixedDeltaTime = 0.02f;
    runtime_.random().InitState(11);
    std::array<std::uint32_t, 32> masks{};
    for (int layer = 0; layer < 32; ++layer) masks[std::size_t(layer)] = content_->project().CollisionMask(layer);
    physics_.SetLayerMasks(masks);
    runtime_.AddSubsystem(&physics_);
    game::StaticScript::Reset();
  }
  ~DotWorld() {
    runtime_.scenes().UnloadAll();
    runtime_.RemoveSubsystem(&physics_);
    game::StaticScript::Reset();
  }
  DotWorld(const DotWorld&) = delete;
  DotWorld& operator=(const DotWorld&) = delete;

  const engine::ProjectSettings& project() const { return content_->project(); }
  const engine::PhysicsWorld& physics() const { return physics_; }

  /// A row of spawn points 2 m apart along x, each making a Simple.
  void Points() {
    engine::GameObject& simple = content_->templates().Get("ZombieSimple");
    for (int n = 0; n < kPoints; ++n) {
      engine::GameObject* go =
          content_->templates().Instantiate("ZombieDot", glm::vec3(2.0f * float(n), 0.0f, 0.0f), glm::quat(1, 0, 0, 0));
      go->GetComponent<game::ZombieSpawnDot>()->zombiePrefab = &simple;
    }
  }
  /// The car's activation volume as Car1 carries it: a big trigger sphere on a kinematic body.
  engine::GameObject& Volume(const glm::vec3& at) {
    engine::GameObject* go = engine::GameObject::Create("TriggerForZombies");
    go->SetLayer(game::Zombie::kActivationLayer);
    go->transform().SetPosition(at);
    go->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = kVolumeRadius;
    return *go;
  }
  /// A moving solid on `layer` that sweeps over every point, as a car or a loose prop would.
  engine::GameObject& Sweeper(const std::string& layer, bool trigger) {
    engine::GameObject* go = engine::GameObject::Create("Sweeper");
    go->SetLayer(project().LayerIndex(layer));
    go->transform().SetPosition(glm::vec3(-4.0f, 1.0f, 0.0f));
    go->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = glm::vec3(3.0f, 2.0f, 3.0f);
    box->isTrigger = trigger;
    return *go;
  }
  void Steps(int n) { runtime_.RunFrames(n, 0.02); }
  void Unload() { runtime_.scenes().UnloadAll(); }
  /// Zombies the points made in this world; a point that spawned is gone at the end of its frame.
  int Spawned() const { return int(game::ZombieSpawnDot::spawnedCount() - spawnedBefore_); }

 private:
  long spawnedBefore_;
  engine::Runtime runtime_;
  engine::PhysicsWorld physics_;
  std::unique_ptr<engine::Content> content_;
};


TEST(ZombieDotTemplate, ItsLayerMeetsOnlyTheActivationVolume) {
  DotWorld world;
  const int dot = world.project().LayerIndex("ZombieDot");
  ASSERT_GE(dot, 0);
  EXPECT_EQ(world.project().LayerName(game::Zombie::kActivationLayer), "ActivationVolume");
  for (int layer = 0; layer < 32; ++layer) {
    if (world.project().LayerName(layer).empty()) continue;
    SCOPED_TRACE(world.project().LayerName(layer));
    EXPECT_EQ(world.physics().LayersCollide(dot, layer), layer == game::Zombie::kActivationLayer);
  }
}

TEST(ZombieDotTemplate, NothingButTheActivationVolumeMakesAPointDraw) {
  DotWorld world;
  world.Points();
  // Forty entries would spawn about twenty zombies; not one means none of them entered.
  for (const auto& [layer, trigger] : std::vector<std::pair<std::string, bool>>{
           {"PlayerCar", false}, {"Zombie", true}, {"LooseProp", false}, {"StaticProp", false}, {"Default", false}}) {
    SCOPED_TRACE(layer);
    engine::GameObject& sweeper = world.Sweeper(layer, trigger);
    for (int step = 0; step < 45; ++step) {
      sweeper.transform().SetPosition(glm::vec3(-4.0f + 2.0f * float(step), 1.0f, 0.0f));
      world.Steps(1);
    }
    EXPECT_EQ(world.Spawned(), 0);
    engine::Object::Destroy(&sweeper);
    world.Steps(1);
  }
}

TEST(ZombieDotTemplate, TheVolumeReachingThePointsSpawnsAboutHalfAndTheirZombiesWakeInsideIt) {
  DotWorld world;
  world.Points();
  engine::GameObject& volume = world.Volume(glm::vec3(40.0f, 0.0f, 200.0f));
  world.Steps(2);
  ASSERT_EQ(world.Spawned(), 0) << "out of reach";
  ASSERT_EQ(game::Zombie::awakeCount(), 0);

  volume.transform().SetPosition(glm::vec3(40.0f, 0.0f, 20.0f));
  world.Steps(1);
  const int spawned = world.Spawned();
  // 49 in 100 of forty: 8 to 32 is beyond six standard deviations.
  EXPECT_GT(spawned, 8);
  EXPECT_LT(spawned, 32);
  // Made inside the volume, the zombies never see it cross their edge: they wake on the step
  // after they appear, all of them, and chase.
  world.Steps(2);
  const std::vector<game::Zombie*> zombies = engine::GameObject::FindObjectsOfType<game::Zombie>();
  ASSERT_EQ(int(zombies.size()), spawned);
  for (const game::Zombie* z : zombies) {
    EXPECT_TRUE(z->awake());
    EXPECT_TRUE(z->navMeshAgent->enabled());
  }
  EXPECT_EQ(game::Zombie::awakeCount(), spawned);
  // A frozen zombie and a dead one chase no more.
  ASSERT_GE(zombies.size(), 2u);
  zombies[0]->Freezed();
  zombies[1]->Damage(glm::vec3(0.0f), 0.0f, 1, game::Zombie::ParticleType::Blood);
  EXPECT_FALSE(zombies[0]->awake());
  EXPECT_FALSE(zombies[1]->awake());
  EXPECT_EQ(game::Zombie::awakeCount(), spawned - 2);

  // The volume moving on puts them to sleep; coming back, the points that lost draw again.
  volume.transform().SetPosition(glm::vec3(40.0f, 0.0f, 200.0f));
  world.Steps(2);
  EXPECT_EQ(game::Zombie::awakeCount(), 0);
  for (const game::Zombie* z : zombies) EXPECT_FALSE(z->awake());
  volume.transform().SetPosition(glm::vec3(40.0f, 0.0f, 20.0f));
  world.Steps(1);
  EXPECT_GT(world.Spawned(), spawned);
  world.Steps(2);
  EXPECT_EQ(game::Zombie::awakeCount(), world.Spawned() - 2) << "the frozen and the dead stay down";
  // Leaving the level while the crowd chases leaves no one counted for the next.
  world.Unload();
  EXPECT_EQ(game::Zombie::awakeCount(), 0);
}

}  // namespace
