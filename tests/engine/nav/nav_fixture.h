// A runtime with a navigation system at a 1/60 s frame, builders for the static boxes a level is
// made of and for agents, a bake straight into the system, and a data directory of its own that
// is removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_baker.h"
#include "engine/nav/nav_mesh_settings.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/box_collider.h"

namespace nav_test {

class NavTest : public testing::Test {
 protected:
  NavTest() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dataDir_ = std::filesystem::path(testing::TempDir()) / (std::string("vornhaul_nav_") + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(dataDir_);
    runtime_.AddSubsystem(&nav_);
  }
  ~NavTest() override {
    runtime_.RemoveSubsystem(&nav_);
    std::filesystem::remove_all(dataDir_);
  }

  void Frames(int n) { runtime_.RunFrames(n, 1.0 / 60.0); }

  /// A static box whose top face is at `top`, centred on (x, z).
  engine::GameObject* Box(const std::string& name, float x, float z, const glm::vec3& size, float top = 0.0f) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform().SetPosition(glm::vec3(x, top - size.y * 0.5f, z));
    go->AddComponent<engine::BoxCollider>()->size = size;
    return go;
  }
  /// A 40 m × 40 m floor around the origin with its top at y = 0.
  engine::GameObject* Floor() { return Box("Floor", 0.0f, 0.0f, glm::vec3(40.0f, 1.0f, 40.0f)); }

  /// Bakes the loaded scene (cache under this test's data dir) into the system.
  bool Bake(std::uint64_t sceneHash = 1) {
    engine::NavMeshBaker baker(dataDir_);
    auto mesh = baker.Load(sceneHash);
    if (!mesh) return false;
    nav_.SetNavMesh(std::move(mesh));
    return true;
  }

  engine::NavMeshAgent* Agent(const glm::vec3& at, const std::string& name = "Agent") {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform().SetPosition(at);
    return go->AddComponent<engine::NavMeshAgent>();
  }

  /// Runs frames until the agent stops with no pending path, or `seconds` pass; the frames run.
  int RunUntilArrived(engine::NavMeshAgent& agent, float seconds) {
    const int limit = int(seconds * 60.0f);
    for (int i = 0; i < limit; ++i) {
      Frames(1);
      if (!agent.pathPending() && agent.velocity() == glm::vec3(0.0f) && i > 2) return i + 1;
    }
    return limit;
  }

  engine::Runtime runtime_;
  engine::NavigationSystem nav_;
  std::filesystem::path dataDir_;
};

}  // namespace nav_test
