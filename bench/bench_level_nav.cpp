// Level-1's navigation mesh as the game ships it: the bake from the level's ground (what the first
// load of a level costs on a fresh install, or after the level changed) against the load from
// the disk cache (what every later load costs, the autopilot's restart of each run among them).
// Beside it the scenes' own loads: a level and the garage read cold by a program that has just
// started, and a level loaded again by one that has loaded it before.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_baker.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_mesh_settings.h"
#include "engine/physics/physics_world.h"
#include "engine/reflect/content.h"
#include "engine/reflect/template_library.h"
#include "game/state/static_script.h"

namespace {

constexpr std::uint64_t kSceneHash = 0x1e7e1;

std::filesystem::path CacheDir() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("vornhaul_bench_level_nav_" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    return d;
  }();
  return dir;
}

// The level loaded as the game loads it, for as long as the benchmark runs.
class LevelOne {
 public:
  LevelOne() : content_(*engine::Content::Open(engine::Content::DefaultRoot())) {
    runtime_.AddSubsystem(&physics_);
    game::StaticScript::curCar = &content_->templates().Get("Car1");
    content_->RegisterScenes(runtime_.scenes());
    loaded_ = runtime_.scenes().LoadNow(runtime_.scenes().IndexOf("Level-1"), &error_);
    settings_ = engine::GameObject::FindObjectOfType<engine::NavMeshSettings>();
  }
  ~LevelOne() {
    game::StaticScript::Reset();
    runtime_.RemoveSubsystem(&physics_);
  }
  /// Why the level cannot be benchmarked, or empty.
  std::string Problem() const {
    if (!loaded_) return "Level-1 did not load: " + error_;
    return settings_ == nullptr ? "Level-1 has no navigation bake settings" : "";
  }
  const engine::NavMeshSettings& settings() const { return *settings_; }
  /// Loads the level again over itself; why it failed, or empty.
  std::string Reload() {
    std::string error;
    return runtime_.scenes().LoadNow(runtime_.scenes().IndexOf("Level-1"), &error) ? "" : "Level-1 did not load again: " + error;
  }

 private:
  engine::Runtime runtime_;
  engine::PhysicsWorld physics_;
  std::unique_ptr<engine::Content> content_;
  std::string error_;
  bool loaded_ = false;
  const engine::NavMeshSettings* settings_ = nullptr;
};

void BM_BakeLevelOne(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  LevelOne level;
  if (const std::string problem = level.Problem(); !problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  std::size_t bytes = 0;
  std::size_t triangles = 0;
  for (auto _ : state) {
    const engine::NavGeometry geometry = engine::NavMeshBuilder::CollectStaticGeometry();
    const auto data = engine::NavMeshBuilder::Bake(geometry, level.settings());
    triangles = geometry.triangleCount();
    bytes = data.size();
    benchmark::DoNotOptimize(data.data());
  }
  if (bytes == 0) state.SkipWithError("the bake gave no navigation mesh");
  state.counters["mesh_bytes"] = double(bytes);
  state.counters["input_triangles"] = double(triangles);
}

void BM_LoadLevelOneFromCache(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  LevelOne level;
  if (const std::string problem = level.Problem(); !problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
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

// A scene read by a program that has read nothing yet: the file parsed, its templates and meshes
// loaded, its objects built and woken. What the player waits for at the start and at a first visit.
void LoadCold(benchmark::State& state, const char* scene) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  for (auto _ : state) {
    auto runtime = std::make_unique<engine::Runtime>();
    auto physics = std::make_unique<engine::PhysicsWorld>();
    runtime->AddSubsystem(physics.get());
    auto content = engine::Content::Open(engine::Content::DefaultRoot());
    if (!content) {
      state.SkipWithError(content.error().what());
      return;
    }
    game::StaticScript::curCar = &(*content)->templates().Get("Car1");
    (*content)->RegisterScenes(runtime->scenes());
    std::string error;
    const bool loaded = runtime->scenes().LoadNow(runtime->scenes().IndexOf(scene), &error);
    // The scene's objects go untimed.
    state.PauseTiming();
    game::StaticScript::Reset();
    runtime->RemoveSubsystem(physics.get());
    runtime.reset();
    physics.reset();
    content->reset();
    state.ResumeTiming();
    if (!loaded) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
}

void BM_LoadLevelOneCold(benchmark::State& state) { LoadCold(state, "Level-1"); }
void BM_LoadGarageCold(benchmark::State& state) { LoadCold(state, "Garage"); }

// Level-1 loaded over itself, as every run after the first loads it (its parsed file, templates
// and meshes kept); the navigation mesh from the cache comes on top (BM_LoadLevelOneFromCache).
void BM_ReloadLevelOne(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  LevelOne level;
  if (const std::string problem = level.Problem(); !problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  for (auto _ : state) {
    if (const std::string problem = level.Reload(); !problem.empty()) {
      state.SkipWithError(problem.c_str());
      return;
    }
  }
}

}  // namespace

BENCHMARK(BM_LoadLevelOneCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGarageCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadLevelOne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BakeLevelOne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLevelOneFromCache)->Unit(benchmark::kMillisecond);
