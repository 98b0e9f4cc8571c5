// The Showcase scene's crowd: the humanoids chase the circling marker over the baked navigation
// mesh, and the debug key drops the one nearest the marker as a ragdoll that falls to the ground.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <filesystem>

#include "app/testbench/crowd_director.h"
#include "engine/anim/animator.h"
#include "engine/anim/ragdoll.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_baker.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_world.h"
#include "engine/reflect/content.h"

namespace {

// Averages the straight-line distance from each direct child of the crowd to the point; an empty
// crowd gives 0 instead of dividing by zero.
float MeanDistance(engine::Transform& crowd, const glm::vec3& to) {
  float sum = 0.0f;
  int n = 0;
  for (engine::Transform* walker : crowd.children()) {
    sum += glm::distance(walker->position(), to);
    ++n;
  }
  return n > 0 ? sum / float(n) : 0.0f;
}

TEST(ShowcaseCrowd, TheCrowdChasesTheMarkerAndTheKeyDropsTheNearestAsARagdoll) {
  engine::Runtime runtime;
  runtime.time().fixedDeltaTime = 0.02f;
  engine::InputSystem input;
  engine::PhysicsWorld physics;
  engine::NavigationSystem navigation;
  runtime.AddSubsystem(&input);
  runtime.AddSubsystem(&physics);
  runtime.AddSubsystem(&navigation);
  std::unique_ptr<engine::Content> contentOwner = *engine::Content::Open(engine::Content::DefaultRoot());
  engine::Content& content = *contentOwner;
  content.RegisterScenes(runtime.scenes());
  std::string error;
  ASSERT_TRUE(runtime.scenes().LoadNow(runtime.scenes().IndexOf("Showcase"), &error)) << error;
  const std::filesystem::path cache = std::filesystem::path(testing::TempDir()) / "showcase-crowd";
  // Whatever an earlier run left in this folder goes first, so the baker starts with an empty
  // cache.
  std::filesystem::remove_all(cache);
  engine::NavMeshBaker baker(cache);
  navigation.SetNavMesh(baker.Load(1));
  ASSERT_NE(navigation.navMesh(), nullptr);

  engine::GameObject* crowdObject = engine::GameObject::Find("Crowd");
  ASSERT_NE(crowdObject, nullptr);
  auto* director = crowdObject->GetComponent<app::CrowdDirector>();
  engine::Transform& crowd = crowdObject->transform();
  engine::Transform& marker = *director->target;
  // The head count and the first distance are read after two frames have run, not straight after
  // loading, and serve as the baseline for the checks below.
  runtime.RunFrames(2);
  const int walkers = director->standingCount();
  ASSERT_GE(walkers, 20);
  const float before = MeanDistance(crowd, marker.position());
  runtime.RunFrames(8 * 60);
  const float after = MeanDistance(crowd, marker.position());
  // The marker keeps moving, so each mean is taken to where it stands at that moment. A crowd that
  // starts 20 m away on average has to end up closer than 12 m.
  EXPECT_LT(after, before * 0.6f) << "from " << before << " m to " << after << " m";
  // They run, not glide: the walkers' animators have left the standing state.
  int running = 0;
  for (engine::Transform* walker : crowd.children())
    if (auto* animator = walker->gameObject().GetComponent<engine::Animator>(); animator && animator->GetInteger("State") >= 1) ++running;
  // Integer division makes this a strict majority: of 21 walkers, 21 / 2 is 10, so at least 11
  // must be running.
  EXPECT_GT(running, walkers / 2);

  // The key is down for a single frame and released before any more run, so one press must lower
  // the standing count by exactly one.
  input.keyboard().SetKey("r", true);
  runtime.RunFrames(1);
  input.keyboard().SetKey("r", false);
  EXPECT_EQ(director->standingCount(), walkers - 1);
  engine::GameObject* fallen = nullptr;
  // The dropped walker is still a child of the crowd; its switched-off agent is what tells it
  // apart.
  for (engine::Transform* walker : crowd.children())
    if (!walker->gameObject().GetComponent<engine::NavMeshAgent>()->enabled()) fallen = &walker->gameObject();
  ASSERT_NE(fallen, nullptr);
  EXPECT_EQ(fallen->GetComponent<engine::Animator>(), nullptr);
  engine::Ragdoll* ragdoll = fallen->GetComponentInChildren<engine::Ragdoll>();
  ASSERT_NE(ragdoll, nullptr);
  engine::Transform* hips = ragdoll->limbs[0].bone.get();
  // The root's height is read once, before the fall, so the standing and lying heights share one
  // reference. Hips that start 1 m above it must finish below 0.5 m, but no lower than 1 m under
  // it.
  const float feet = fallen->transform().position().y;
  const float standing = hips->position().y - feet;
  runtime.RunFrames(3 * 60);
  // Lying on the ground: the hips near its height, nowhere under it, and nowhere far away.
  const float lying = hips->position().y - feet;
  EXPECT_LT(lying, standing * 0.5f) << "hips from " << standing << " m to " << lying << " m above the feet";
  EXPECT_GT(lying, -1.0f) << "fell through the ground";
  EXPECT_LT(glm::distance(hips->position(), fallen->transform().position()), 12.0f);

  // The subsystems are locals declared after the runtime and so destroyed before it; they are
  // taken out first, in the reverse of the order they were added.
  runtime.RemoveSubsystem(&navigation);
  runtime.RemoveSubsystem(&physics);
  runtime.RemoveSubsystem(&input);
}

}  // namespace
