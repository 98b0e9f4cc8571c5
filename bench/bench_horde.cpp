// Level-1 with its full population, driven through by the autopilot as `vornhaul --headless
// --autopilot` plays it: the physics step, the crowd's update, the game code (the behaviours, the
// zombies' animators among them) and the whole frame, as median and maximum over the run, at the
// crowd past the start line and at the horde before the finish; and how many game seconds the
// headless run plays per wall-clock second. The same run with the level's zombies taken away
// before its first step shows what the level costs with nobody awake.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "app/run/autopilot.h"
#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/core/subsystem.h"
#include "engine/core/transform.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/content.h"
#include "game/level/autopilot_route.h"
#include "game/level/game_manager.h"
#include "game/level/level_launcher.h"
#include "game/state/static_script.h"
#include "game/zombies/zombie.h"
#include "game/zombies/zombie_spawn_dot.h"
#include "sdk/services/local_services.h"

namespace {

// The run reaches the results in about 95 s of game time.
constexpr double kRunSeconds = 100.0;
// Metres along the road: the start crowd stands up to here, the horde from here on.
constexpr float kStartCrowdEnd = 150.0f;
constexpr float kHordeStart = 960.0f;

struct Series {
  std::vector<double> values;
  void Add(double v) { values.push_back(v); }
  double Median() {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
    return values[values.size() / 2];
  }
  double Max() const { return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end()); }
};

struct Stretch {
  Series physicsStep, crowd, gameCode, frame;
  int peakAwake = 0;
  // Moving bodies in the world (the ragdolls' limbs among them), those Bullet still simulates and
  // the pairs in contact, sampled twice a second.
  int peakBodies = 0, peakAwakeBodies = 0, peakContacts = 0;
  // Wall and game time spent in the stretch's frames.
  double wallMs = 0.0, gameSeconds = 0.0;
};

// The navigation system taken out of the runtime's list and driven from here, so that its update,
// the crowd's, is timed on its own; it keeps its place among the subsystems' AfterUpdate work,
// which none of the others do anything in.
class TimedNavigation final : public engine::Subsystem {
 public:
  explicit TimedNavigation(engine::NavigationSystem& nav) : nav_(nav) {}
  void FrameStart() override { nav_.FrameStart(); }
  void PhysicsStep(float dt) override { nav_.PhysicsStep(dt); }
  void AfterUpdate(float dt) override {
    const auto start = std::chrono::steady_clock::now();
    nav_.AfterUpdate(dt);
    lastMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  void AfterLateUpdate(float dt) override { nav_.AfterLateUpdate(dt); }
  void Render() override { nav_.Render(); }
  void EndOfFrame() override { nav_.EndOfFrame(); }
  void OnDestroyEffect(engine::Object& object) override { nav_.OnDestroyEffect(object); }
  double lastMs = 0.0;

 private:
  engine::NavigationSystem& nav_;
};

// Reads each frame's times once the frame is done, and where along the road the car was.
class Recorder final : public engine::Subsystem {
 public:
  Recorder(const TimedNavigation& nav, bool withZombies) : nav_(nav), withZombies_(withZombies) {}
  // Before the level's first physics step, so that no spawn point has turned into its zombie yet.
  void FrameStart() override {
    if (withZombies_) return;
    // Each level the run reaches (the autopilot goes on after the finish) loses its zombies. The
    // level is searched for only until it is found: a search of every object each frame would cost
    // the run a tenth of a frame with nobody awake, time the game does not spend.
    if (cleared_) return;
    game::GameManager* manager = engine::GameObject::FindObjectOfType<game::GameManager>();
    if (manager == nullptr) return;
    cleared_ = manager;
    for (game::ZombieSpawnDot* dot : engine::GameObject::FindObjectsOfType<game::ZombieSpawnDot>())
      engine::Object::Destroy(&dot->gameObject());
    for (game::Zombie* zombie : engine::GameObject::FindObjectsOfType<game::Zombie>())
      engine::Object::Destroy(&zombie->gameObject());
  }
  void AfterLateUpdate(float dt) override {
    const engine::FrameProfile& profile = engine::Runtime::Get()->lastFrameProfile();
    // Every frame of the process, the results screen's among them: how fast the game plays, apart
    // from the level's load and the navigation mesh's first bake.
    played.wallMs += profile.frameMs;
    played.gameSeconds += dt;
    if (!manager_) {
      manager_ = engine::GameObject::FindObjectOfType<game::GameManager>();
      // The frame read here is the one before, which loaded the level and baked its navigation
      // mesh: that is a load, timed with the loads, not one of the level's frames.
      if (manager_) return;
    }
    const game::GameManager* manager = manager_.get();
    const engine::GameObject* car = game::StaticScript::curCarForLevel.get();
    if (manager == nullptr || car == nullptr || manager->finish) return;
    if (route_.empty()) {
      if (const auto* route = engine::GameObject::FindObjectOfType<game::AutopilotRoute>()) route_ = route->points;
      if (route_.empty()) return;
    }
    const bool sample = ++levelFrames % 30 == 0;
    const float along = Along(car->transform().position());
    furthest = std::max(furthest, along);
    Stretch* stretch = along < kStartCrowdEnd ? &start : along > kHordeStart ? &horde : nullptr;
    for (Stretch* s : {&whole, stretch}) {
      if (s == nullptr) continue;
      // The frame's physics as a cost per step, as the budget states it.
      if (profile.physicsSteps > 0) s->physicsStep.Add(profile.physicsMs / profile.physicsSteps);
      s->crowd.Add(nav_.lastMs);
      s->gameCode.Add(profile.gameCodeMs);
      s->frame.Add(profile.frameMs);
      s->wallMs += profile.frameMs;
      s->gameSeconds += dt;
      s->peakAwake = std::max(s->peakAwake, game::Zombie::awakeCount());
      if (sample) {
        const engine::PhysicsCensus census = engine::PhysicsWorld::Get()->Census();
        s->peakBodies = std::max(s->peakBodies, census.dynamicBodies);
        s->peakAwakeBodies = std::max(s->peakAwakeBodies, census.awakeBodies);
        s->peakContacts = std::max(s->peakContacts, census.touchingManifolds);
      }
    }
  }
  Stretch whole, start, horde, played;
  int levelFrames = 0;
  float furthest = 0.0f;

 private:
  float Along(const glm::vec3& p) const {
    std::size_t best = 0;
    for (std::size_t i = 1; i < route_.size(); ++i)
      if (glm::distance(route_[i], p) < glm::distance(route_[best], p)) best = i;
    return 10.0f * float(best);
  }
  const TimedNavigation& nav_;
  const bool withZombies_;
  engine::Ref<game::GameManager> cleared_;
  engine::Ref<game::GameManager> manager_;
  std::vector<glm::vec3> route_;
};

std::filesystem::path DataDir() {
  auto dir = std::filesystem::temp_directory_path() / ("vornhaul_bench_horde_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  return dir;
}

void Report(benchmark::State& state, const char* name, Stretch& s) {
  const std::string prefix = std::string(name) + "_";
  state.counters[prefix + "physics_step_ms_median"] = s.physicsStep.Median();
  state.counters[prefix + "physics_step_ms_max"] = s.physicsStep.Max();
  state.counters[prefix + "crowd_ms_median"] = s.crowd.Median();
  state.counters[prefix + "crowd_ms_max"] = s.crowd.Max();
  state.counters[prefix + "game_code_ms_median"] = s.gameCode.Median();
  state.counters[prefix + "game_code_ms_max"] = s.gameCode.Max();
  state.counters[prefix + "frame_ms_median"] = s.frame.Median();
  state.counters[prefix + "frame_ms_max"] = s.frame.Max();
  state.counters[prefix + "peak_awake"] = s.peakAwake;
  state.counters[prefix + "peak_bodies"] = s.peakBodies;
  state.counters[prefix + "peak_awake_bodies"] = s.peakAwakeBodies;
  state.counters[prefix + "peak_contacts"] = s.peakContacts;
  state.counters[prefix + "wall_s"] = s.wallMs / 1000.0;
  state.counters[prefix + "game_s"] = s.gameSeconds;
}

void PlayLevelOne(benchmark::State& state, bool withZombies) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  const std::filesystem::path data = DataDir();
  for (auto _ : state) {
    engine::AppOptions options;
    options.headless = true;
    options.seconds = kRunSeconds;
    options.seed = 7;
    options.dataDir = data.string();
    options.logLevel = engine::LogLevel::Error;
    std::unique_ptr<sdk::LocalServices> services;
    std::unique_ptr<TimedNavigation> nav;
    std::unique_ptr<Recorder> recorder;
    app::Autopilot autopilot;
    std::string problem;
    long spawnedBefore = game::ZombieSpawnDot::spawnedCount();
    auto application = std::make_unique<engine::Application>(options);
    application->OnStarted([&](engine::Application& app) {
      const engine::ProjectSettings& project = app.content()->project();
      sdk::LocalServicesSetup setup;
      setup.dataDir = app.dataDirectory();
      setup.remoteConfigFile = project.GetString("remoteConfigSource").value_or("remote_config.json");
      setup.headless = true;
      services = std::make_unique<sdk::LocalServices>(setup, project, app.runtime().dispatcher(), app.runtime().random());
      const game::LevelLauncher::Plan plan = game::LevelLauncher::Prepare("Level-1", "Car1");
      if (plan.scene.empty()) {
        problem = "Level-1 cannot start with Car1: " + plan.reason;
        app.StopBeforeStart(1);
        return;
      }
      app.SetStartScene(plan.scene);
      engine::NavigationSystem* navigation = engine::NavigationSystem::Get();
      if (navigation == nullptr) {
        problem = "the application has no navigation system";
        app.StopBeforeStart(1);
        return;
      }
      nav = std::make_unique<TimedNavigation>(*navigation);
      app.runtime().RemoveSubsystem(navigation);
      app.runtime().AddSubsystem(nav.get());
      recorder = std::make_unique<Recorder>(*nav, withZombies);
      app.runtime().AddSubsystem(&autopilot);
      app.runtime().AddSubsystem(recorder.get());
    });
    application->OnStopping([&](engine::Application& app) {
      if (recorder) app.runtime().RemoveSubsystem(recorder.get());
      app.runtime().RemoveSubsystem(&autopilot);
      if (nav) {
        app.runtime().RemoveSubsystem(nav.get());
        if (engine::NavigationSystem* navigation = engine::NavigationSystem::Get()) app.runtime().AddSubsystem(navigation);
      }
      services.reset();
    });
    const auto wallStart = std::chrono::steady_clock::now();
    const int code = application->Run();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    application.reset();
    if (code != 0 || !problem.empty()) {
      state.SkipWithError(("the run did not play: " + (problem.empty() ? "exit code " + std::to_string(code) : problem)).c_str());
      break;
    }
    if (recorder == nullptr || recorder->levelFrames == 0 || recorder->furthest < kHordeStart) {
      state.SkipWithError("the car never reached the horde before the finish");
      break;
    }
    Report(state, "run", recorder->whole);
    Report(state, "start", recorder->start);
    Report(state, "horde", recorder->horde);
    state.counters["spawned"] = double(game::ZombieSpawnDot::spawnedCount() - spawnedBefore);
    // The whole process, load and bake included, and the frames alone.
    state.counters["game_s_per_wall_s"] = kRunSeconds / wall;
    state.counters["play_game_s_per_wall_s"] = recorder->played.gameSeconds / (recorder->played.wallMs / 1000.0);
    // The level's own frames, from its start to its finish.
    state.counters["level_game_s_per_wall_s"] = recorder->whole.gameSeconds / (recorder->whole.wallMs / 1000.0);
  }
  std::filesystem::remove_all(data);
}

}  // namespace

void BM_LevelOneHordeRun(benchmark::State& state) { PlayLevelOne(state, true); }
void BM_LevelOneWithoutZombies(benchmark::State& state) { PlayLevelOne(state, false); }

BENCHMARK(BM_LevelOneHordeRun)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_LevelOneWithoutZombies)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
