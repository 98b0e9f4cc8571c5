// Navigation of a horde-sized level: a 500 m × 100 m floor strewn with boxes and 300 agents that
// chase one moving target, asking for it every frame. BM_Crowd300 runs the horde rules;
// BM_Crowd300Naive runs the crowd as DetourCrowd is meant to be used out of the box (every agent
// with full avoidance, every call a new path). The bake of that level is set against loading it
// from the cache.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_baker.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_mesh_settings.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/box_collider.h"
#include "engine/render/humanoid_generator.h"
#include "engine/render/mesh.h"

namespace {

constexpr int kAgents = 300;
constexpr std::uint64_t kSceneHash = 0x5eed;

std::filesystem::path CacheDir() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("vornhaul_bench_nav_" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    return d;
  }();
  return dir;
}

void Box(const glm::vec3& centre, const glm::vec3& size) {
  engine::GameObject* go = engine::GameObject::Create("Box");
  go->transform().SetPosition(centre);
  go->AddComponent<engine::BoxCollider>()->size = size;
}

// The floor's top is at y = 0; boxes of 2 to 6 m stand on it, the same ones every run.
void BuildLevel() {
  Box(glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(500.0f, 1.0f, 100.0f));
  engine::Random random(42);
  for (int i = 0; i < 120; ++i) {
    const glm::vec3 size(random.Range(2.0f, 6.0f), random.Range(1.0f, 3.0f), random.Range(2.0f, 6.0f));
    Box(glm::vec3(random.Range(-240.0f, 240.0f), size.y * 0.5f, random.Range(-45.0f, 45.0f)), size);
  }
}

// Where the target is at a frame: up and down the level at 8 m/s, weaving across it.
glm::vec3 TargetAt(int frame) {
  const float t = float(frame) / 60.0f;
  const float along = std::fmod(t * 8.0f, 960.0f);
  const float x = along < 480.0f ? -240.0f + along : 720.0f - along;
  return glm::vec3(x, 0.0f, 35.0f * std::sin(t * 0.4f));
}

void Crowd(benchmark::State& state, bool hordeRules) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  engine::Runtime runtime;
  engine::NavigationSystem nav(1024);
  runtime.AddSubsystem(&nav);
  BuildLevel();
  engine::NavMeshBaker baker(CacheDir());
  std::unique_ptr<engine::NavMesh> mesh = baker.Load(kSceneHash);
  if (!mesh) {
    state.SkipWithError("the level gave no navigation mesh");
    runtime.RemoveSubsystem(&nav);
    return;
  }
  nav.SetNavMesh(std::move(mesh));
  nav.hordeRules().enabled = hordeRules;
  engine::GameObject* target = engine::GameObject::Create("Target");
  nav.SetFocus(&target->transform());
  engine::Random random(7);
  std::vector<engine::NavMeshAgent*> agents;
  for (int i = 0; i < kAgents; ++i) {
    engine::GameObject* go = engine::GameObject::Create("Zombie");
    go->transform().SetPosition(glm::vec3(random.Range(-240.0f, 240.0f), 0.0f, random.Range(-45.0f, 45.0f)));
    auto* agent = go->AddComponent<engine::NavMeshAgent>();
    agent->radius = 0.4f;
    agent->speed = random.Range(2.5f, 4.5f);
    agents.push_back(agent);
  }
  int frame = 0;
  auto step = [&] {
    target->transform().SetPosition(TargetAt(frame++));
    const glm::vec3 goal = target->transform().position();
    for (auto* agent : agents) agent->SetDestination(goal);
    runtime.RunFrames(1, 1.0 / 60.0);
  };
  // Into the steady chase before timing: paths found, the horde on its way.
  for (int i = 0; i < 120; ++i) step();
  const std::uint64_t requestsBefore = nav.pathRequestCount();
  for (auto _ : state) step();
  state.counters["agents"] = double(nav.agentCount());
  state.counters["requests_per_frame"] =
      benchmark::Counter(double(nav.pathRequestCount() - requestsBefore) / double(state.iterations()));
  runtime.RemoveSubsystem(&nav);
}

void BM_Crowd300(benchmark::State& state) { Crowd(state, true); }
void BM_Crowd300Naive(benchmark::State& state) { Crowd(state, false); }

void BM_BakeLevel(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  engine::Runtime runtime;
  BuildLevel();
  const engine::NavMeshSettings settings;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto data = engine::NavMeshBuilder::Bake(engine::NavMeshBuilder::CollectStaticGeometry(), settings);
    bytes = data.size();
    benchmark::DoNotOptimize(data.data());
  }
  if (bytes == 0) state.SkipWithError("the bake gave no navigation mesh");
  state.counters["mesh_bytes"] = double(bytes);
}

void BM_LoadFromCache(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  engine::Runtime runtime;
  BuildLevel();
  engine::NavMeshBaker(CacheDir()).Load(kSceneHash);  // makes sure the entry exists
  int polygons = 0;
  for (auto _ : state) {
    engine::NavMeshBaker baker(CacheDir());
    auto mesh = baker.Load(kSceneHash);
    if (!baker.loadedFromCache()) state.SkipWithError("the cache was not used");
    polygons = mesh ? mesh->polygonCount() : 0;
  }
  if (polygons == 0) state.SkipWithError("the cached navigation mesh is empty");
  state.counters["polygons"] = double(polygons);
}

}  // namespace

// A frame of 300 humanoids' animation and skinning: each animator samples its clip (a fifth of
// them cross-fading to a new state at any time) and poses 17 bones, and each skinned renderer
// works out its 17 skin matrices. The drawing itself is the renderer's and is not counted here.
void BM_Animate300(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Warn);
  engine::Runtime runtime;
  engine::MeshData data;
  engine::HumanoidGenerator::Build(1.78f, 5, 0.2f, data);
  const engine::AssetRef<engine::Mesh> mesh("meshes/humanoid", std::make_shared<engine::Mesh>("humanoid", std::move(data)));
  const char* clips[] = {"idle", "walk", "run", "crawl", "lunge", "attack"};
  std::vector<engine::Animator*> animators;
  for (int i = 0; i < kAgents; ++i) {
    engine::GameObject* go = engine::GameObject::Create("Humanoid");
    go->transform().SetPosition(glm::vec3(float(i % 20) * 2.0f, 0.0f, float(i / 20) * 2.0f));
    auto* skin = go->AddComponent<engine::SkinnedMeshRenderer>();
    skin->mesh = mesh;
    auto* animator = go->AddComponent<engine::Animator>();
    for (int k = 0; k < 6; ++k) {
      engine::AnimatorState s;
      s.name = clips[k];
      s.clip = engine::ClipRef::Procedural(clips[k]);
      s.parameterValue = k;
      animator->states.push_back(s);
    }
    animator->SetState(i % 6);
    animators.push_back(animator);
  }
  runtime.RunFrames(2);
  int frame = 0;
  for (auto _ : state) {
    // Every frame 1 in 60 change state; with a 0.25 s fade, about a fifth are fading at once.
    for (int i = frame % 60; i < kAgents; i += 60) animators[std::size_t(i)]->SetState((frame / 60 + i) % 6);
    runtime.RunFrames(1);
    ++frame;
  }
}

BENCHMARK(BM_Crowd300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Animate300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Crowd300Naive)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BakeLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromCache)->Unit(benchmark::kMillisecond);
