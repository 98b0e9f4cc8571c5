// The chase of the car over a flat navigation mesh: a woken zombie aims at the car every frame and
// turns along its walk, a sleeping or frozen one stays put; the runner re-aims its agent only every
// tenth physics step, not at all while its agent is off, and starts its running clip.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_baker.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/box_collider.h"
#include "game/state/static_script.h"
#include "game/zombies/zombie.h"
#include "game/zombies/zombie_runner.h"

namespace {

// A fresh world for one test: a flat floor, a navigation mesh made for it and a bare car object.
// The static state points at that car, so the bench resets this state both when it opens and when
// it closes.
class RunnerBench {
 public:
  // The name keeps each bench's mesh data in a folder of its own, emptied first so files left by
  // an aborted run are not picked up.
  explicit RunnerBench(const std::string& name) : dataDir_(std::filesystem::path(testing::TempDir()) / ("vornhaul_runner_" + name)) {
    std::filesystem::remove_all(dataDir_);
    runtime_.time().fixedDeltaTime = 0.02f;
    runtime_.AddSubsystem(&nav_);
    game::StaticScript::Reset();
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    // A box 1 m high centred at -0.5 has its top at y = 0, the height at which the car and the
    // zombies are placed.
    floor->transform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
    floor->AddComponent<engine::BoxCollider>()->size = glm::vec3(60.0f, 1.0f, 60.0f);
    engine::NavMeshBaker baker(dataDir_);
    auto mesh = baker.Load(1);
    EXPECT_TRUE(mesh);
    // EXPECT does not stop the constructor, and ASSERT cannot be used in one, so a failed load has
    // to skip this move.
    if (mesh) nav_.SetNavMesh(std::move(mesh));
    car_ = engine::GameObject::Create("Car");
    game::StaticScript::curCarForLevel = car_;
  }
  ~RunnerBench() {
    runtime_.scenes().UnloadAll();
    game::StaticScript::Reset();
    // nav_ is declared after runtime_ and so destroyed before it; it must be unregistered while
    // both are still alive.
    runtime_.RemoveSubsystem(&nav_);
    std::filesystem::remove_all(dataDir_);
  }

  game::ZombieRunner& Runner(bool withAnimator) {
    engine::GameObject* go = engine::GameObject::Create("Runner");
    // Kept inactive until the agent and animator are assigned, so nothing that runs on activation
    // finds them unset.
    go->SetActive(false);
    auto* agent = go->AddComponent<engine::NavMeshAgent>();
    auto* runner = go->AddComponent<game::ZombieRunner>();
    runner->navMeshAgent = agent;
    if (withAnimator) runner->animator = go->AddComponent<engine::Animator>();
    go->SetActive(true);
    return *runner;
  }

  game::Zombie& Walker() {
    engine::GameObject* go = engine::GameObject::Create("Zombie");
    go->SetActive(false);
    go->transform().SetPosition(glm::vec3(10.0f, 0.0f, 10.0f));
    auto* zombie = go->AddComponent<game::Zombie>();
    zombie->navMeshAgent = go->AddComponent<engine::NavMeshAgent>();
    // One empty entry each, so that index 0 exists in both lists.
    zombie->sounds.emplace_back();
    zombie->bloods.emplace_back();
    go->SetActive(true);
    return *zombie;
  }
  void Frames(int n) { runtime_.RunFrames(n, 0.02); }
  void PutCar(const glm::vec3& at) { car_->transform().SetPosition(at); }

  /// Moves the car somewhere new on the floor, then runs one frame of one physics step.
  void StepWithCarAt(int step) {
    // Walks a 5 by 5 grid with coordinates from -9 to 11: step 7 gives x = 2 * 5 - 9 = 1 and z = 1
    // * 5 - 9 = -4. Neighbouring steps always differ, a spot returns only after 25 steps, and no
    // spot is the origin, so a destination still at zero never matches the car.
    car_->transform().SetPosition(glm::vec3(float(step % 5) * 5.0f - 9.0f, 0.0f, float(step / 5 % 5) * 5.0f - 9.0f));
    runtime_.RunFrames(1, 0.02);
  }
  glm::vec3 carAt() const { return car_->transform().position(); }

 private:
  std::filesystem::path dataDir_;
  engine::Runtime runtime_;
  engine::NavigationSystem nav_;
  engine::GameObject* car_ = nullptr;
};

TEST(ZombieChase, AWokenZombieWalksAtTheCarFacingItsWayAndASwitchedOffOneStaysPut) {
  struct Case {
    const char* what;
    void (*before)(game::Zombie&);
    bool walks;
  };
  const std::vector<Case> cases = {
      {"awake", [](game::Zombie&) {}, true},
      {"asleep", [](game::Zombie& z) { z.navMeshAgent->SetEnabled(false); }, false},
      {"frozen", [](game::Zombie& z) { z.Freezed(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built inside the loop, so no case inherits objects or static state from the one before.
    RunnerBench bench(std::string("walk_") + c.what);
    // The car stands 20 m from the walker straight along -x, so both progress and facing can be
    // checked on that one axis.
    bench.PutCar(glm::vec3(-10.0f, 0.0f, 10.0f));
    game::Zombie& zombie = bench.Walker();
    c.before(zombie);
    const glm::vec3 start = zombie.transform().position();
    bench.Frames(60);
    const glm::vec3 moved = zombie.transform().position() - start;
    if (!c.walks) {
      EXPECT_LT(glm::length(moved), 0.01f);
      continue;
    }
    EXPECT_EQ(zombie.navMeshAgent->destination(), glm::vec3(-10.0f, 0.0f, 10.0f));
    EXPECT_LT(moved.x, -1.0f) << "it walks toward the car";
    EXPECT_GT(glm::dot(zombie.transform().forward(), glm::vec3(-1.0f, 0.0f, 0.0f)), 0.9f) << "and faces its way";
    bench.PutCar(glm::vec3(10.0f, 0.0f, -10.0f));
    bench.Frames(1);
    EXPECT_EQ(zombie.navMeshAgent->destination(), glm::vec3(10.0f, 0.0f, -10.0f)) << "aimed again the next frame";
  }
}

TEST(ZombieRunner, ReAimsAtTheCarEveryTenthPhysicsStepOnly) {
  RunnerBench bench("tenth");
  game::ZombieRunner& runner = bench.Runner(true);
  std::vector<int> refreshed;
  for (int step = 1; step <= 35; ++step) {
    bench.StepWithCarAt(step);
    EXPECT_EQ(runner.animator->GetInteger("State"), game::ZombieRunner::kRunState);
    // The car moves every step, so an exact match means the agent was aimed in this very step; an
    // aim kept from step 10 no longer matches at step 11.
    if (runner.navMeshAgent->destination() == bench.carAt()) refreshed.push_back(step);
  }
  EXPECT_EQ(refreshed, (std::vector<int>{10, 20, 30}));
}

TEST(ZombieRunner, ASwitchedOffAgentIsNotReAimedAndARunnerNeedsNoAnimator) {
  RunnerBench bench("off");
  game::ZombieRunner& runner = bench.Runner(false);
  runner.navMeshAgent->SetEnabled(false);
  // Long enough to pass steps 10 and 20, where an enabled agent would be aimed again.
  for (int step = 1; step <= 25; ++step) {
    bench.StepWithCarAt(step);
    EXPECT_NE(runner.navMeshAgent->destination(), bench.carAt()) << step;
  }
  // Without wrapping, a count of 25 steps would have passed the limit.
  EXPECT_LT(runner.i, game::ZombieRunner::kStepsPerRefresh) << "the count still wraps";
}

}  // namespace
