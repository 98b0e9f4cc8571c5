// Level-1 as the game ships it, headless, with a horde of the game's zombies awake around the
// standing car and chasing it (the level's own population cleared): what one frame costs, split into the physics step, the crowd's
// update, the zombies' animation and skinning, and the behaviours' own code (the zombies' share
// of it apart). Zombies that come within reach of the car are put back where they started,
// between frames and untimed, so the horde stays whole and awake instead of dying on the car.
#include <benchmark/benchmark.h>


#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <typeinfo>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/subsystem.h"
#include "engine/input/input_system.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_baker.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/content.h"
#include "engine/reflect/project_settings.h"
#include "engine/reflect/template_library.h"
#include "game/state/static_script.h"
#include "level_one_stage.h"
#include "game/zombies/zombie.h"
#include "game/zombies/zombie_hand.h"
#include "game/zombies/zombie_runner.h"

namespace {

// The plainest of the game's zombie kinds.
constexpr const char* kZombieTemplate = "ZombieSimple";
constexpr std::uint64_t kSceneHash = 0x2b1e7e1;
constexpr std::uint64_t kPlacementSeed = 20261225u;
constexpr double kFrame = 1.0 / 60.0;  // a headless frame
constexpr int kWarmupFrames = 120;     // paths found, every zombie on its way
// Where the horde stands at the start: a ring around the car, on the navigation mesh.
constexpr float kNearest = 10.0f;
constexpr float kFarthest = 35.0f;
// Closer than this a zombie would reach the car within a frame or two and die on it.
constexpr float kTooClose = 5.0f;

// Whose time a behaviour's callbacks are: the horde's animation, the zombies' own code, the rest
// of the game's code. The engine's other behaviours (the level's thousands of renderers, audio,
// the interface) are left untimed: reading the clock around each of their mostly empty calls
// would cost the frame more than the zombies' own code does.
enum Group : std::size_t { kAnimation, kZombies, kOtherGame, kGroups, kUntimed = kGroups };

std::size_t Classify(const engine::Behaviour& b) {
  if (dynamic_cast<const engine::Animator*>(&b) != nullptr || dynamic_cast<const engine::SkinnedMeshRenderer*>(&b) != nullptr)
    return kAnimation;
  if (dynamic_cast<const game::Zombie*>(&b) != nullptr || dynamic_cast<const game::ZombieRunner*>(&b) != nullptr ||
      dynamic_cast<const game::ZombieHand*>(&b) != nullptr)
    return kZombies;
  // The game's behaviours are the ones in its namespace, as their mangled names say.
  return std::string_view(typeid(b).name()).substr(0, 6) == "N4game" ? kOtherGame : kUntimed;
}

// Asked for every callback of every behaviour, so a type is sorted once: a level has a few dozen
// types, and a cast per call would cost the frame more than the zombies' own code.
std::size_t GroupOf(const engine::Behaviour& b) {
  static std::vector<std::pair<const char*, std::size_t>> known;
  const char* type = typeid(b).name();
  for (const auto& [name, group] : known)
    if (name == type) return group;
  known.emplace_back(type, Classify(b));
  return known.back().second;
}

// What timing one call costs by itself (its two readings of the clock), taken off each group.
double ClockMs() {
  constexpr int kSamples = 200000;
  double total = 0.0;
  for (int i = 0; i < kSamples; ++i) {
    const auto start = std::chrono::steady_clock::now();
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  return total / kSamples;
}

// Stands in the frame loop for one subsystem, passing every call on and timing one kind of it.
class Timed final : public engine::Subsystem {
 public:
  enum class Phase { kPhysicsStep, kAfterUpdate };
  Timed(engine::Subsystem& inner, Phase phase) : inner_(inner), phase_(phase) {}

  void FrameStart() override { inner_.FrameStart(); }
  void PhysicsStep(float dt) override {
    if (phase_ != Phase::kPhysicsStep) return inner_.PhysicsStep(dt);
    const auto start = std::chrono::steady_clock::now();
    inner_.PhysicsStep(dt);
    Add(start);
  }
  void AfterUpdate(float dt) override {
    if (phase_ != Phase::kAfterUpdate) return inner_.AfterUpdate(dt);
    const auto start = std::chrono::steady_clock::now();
    inner_.AfterUpdate(dt);
    Add(start);
  }
  void AfterLateUpdate(float dt) override { inner_.AfterLateUpdate(dt); }
  void Render() override { inner_.Render(); }
  void EndOfFrame() override { inner_.EndOfFrame(); }
  void OnDestroyEffect(engine::Object& object) override { inner_.OnDestroyEffect(object); }

  void Reset() {
    ms = 0.0;
    calls = 0;
  }
  double ms = 0.0;
  long calls = 0;

 private:
  void Add(std::chrono::steady_clock::time_point start) {
    ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ++calls;
  }
  engine::Subsystem& inner_;
  Phase phase_;
};

// The level loaded as the game loads it, with the horde placed and awake.
class HordeLevel {
 public:
  explicit HordeLevel(int zombies) {
    engine::Log::SetLevel(engine::LogLevel::Error);
    runtime_.random().InitState(kPlacementSeed);
    auto opened = engine::Content::Open(engine::Content::DefaultRoot());
    if (!opened) {
      problem_ = std::string("the content did not open: ") + opened.error().what();
      return;
    }
    content_ = std::move(*opened);
    std::array<std::uint32_t, 32> masks{};
    for (int layer = 0; layer < 32; ++layer) masks[std::size_t(layer)] = content_->project().CollisionMask(layer);
    physics_.SetLayerMasks(masks);
    // In the game's order: physics, navigation, then the controls.
    runtime_.AddSubsystem(&physicsTimed_);
    runtime_.AddSubsystem(&crowdTimed_);
    runtime_.AddSubsystem(&input_);
    car_ = bench::LevelOneStage::Set(runtime_, *content_, nav_, {kZombieTemplate}, bench::LevelOneStage::CacheDir("bench_zombies"), kSceneHash, problem_);
    if (car_ == nullptr) return;
    Frame();  // the level's colliders join the physics queries at its first step
    Place(zombies);
    if (!problem_.empty()) return;
    WakeAll();
    for (int i = 0; i < kWarmupFrames; ++i) Frame();
    if (const int awake = Awake(); awake != zombies)
      problem_ = std::to_string(awake) + " of " + std::to_string(zombies) + " zombies awake and chasing after the warm-up";
  }
  ~HordeLevel() {
    runtime_.lifecycle().ProfileByGroup(nullptr, nullptr, 0);
    runtime_.scenes().UnloadAll();
    game::StaticScript::Reset();
    runtime_.RemoveSubsystem(&input_);
    runtime_.RemoveSubsystem(&crowdTimed_);
    runtime_.RemoveSubsystem(&physicsTimed_);
  }
  HordeLevel(const HordeLevel&) = delete;
  HordeLevel& operator=(const HordeLevel&) = delete;

  /// Why the level cannot be benchmarked, or empty.
  const std::string& problem() const { return problem_; }

  /// From here on the frames' parts are counted afresh.
  void StartTiming(bool byGroup) {
    physicsTimed_.Reset();
    crowdTimed_.Reset();
    groups_.fill({});
    if (byGroup) runtime_.lifecycle().ProfileByGroup(&GroupOf, groups_.data(), groups_.size());
  }
  void Frame() { runtime_.Frame(kFrame); }

  /// Puts back where it started every zombie about to reach the car.
  void KeepChasing() {
    const glm::vec3 car = car_->transform().position();
    for (Walker& walker : horde_) {
      game::Zombie* zombie = walker.zombie.get();
      engine::NavMeshAgent* agent = zombie != nullptr ? zombie->navMeshAgent.get() : nullptr;
      if (agent == nullptr || glm::distance(zombie->transform().position(), car) > kTooClose) continue;
      agent->SetEnabled(false);
      zombie->transform().SetPosition(walker.start);
      agent->SetEnabled(true);
      ++putBack_;
    }
  }

  /// Switches the horde's animators and skins off: what a frame costs without its animation.
  void StopAnimating() {
    stillBodies_ = true;
    for (Walker& walker : horde_) {
      game::Zombie* zombie = walker.zombie.get();
      if (zombie == nullptr) continue;
      if (engine::Animator* body = zombie->animator.get()) body->SetEnabled(false);
      for (auto* skin : zombie->GetComponentsInChildren<engine::SkinnedMeshRenderer>()) skin->SetEnabled(false);
    }
  }

  /// Zombies alive, awake and walking: agent and animator on (unless switched off), skin shown.
  int Awake() const {
    int awake = 0;
    for (const Walker& walker : horde_) {
      const game::Zombie* zombie = walker.zombie.get();
      if (zombie == nullptr || zombie->triggered || !zombie->navMeshAgent || !zombie->navMeshAgent->enabled()) continue;
      if (!zombie->animator || (!zombie->animator->enabled() && !stillBodies_) || !zombie->curSkin || !zombie->curSkin->activeSelf())
        continue;
      ++awake;
    }
    return awake;
  }

  /// Awake zombies under way toward the car this frame.
  int Walking() const {
    int walking = 0;
    for (const Walker& walker : horde_) {
      const game::Zombie* zombie = walker.zombie.get();
      const engine::NavMeshAgent* agent = zombie != nullptr ? zombie->navMeshAgent.get() : nullptr;
      if (agent != nullptr && agent->enabled() && glm::length(agent->velocity()) > 0.1f) ++walking;
    }
    return walking;
  }

  double physicsMs() const { return physicsTimed_.ms; }
  long physicsSteps() const { return physicsTimed_.calls; }
  double crowdMs() const { return crowdTimed_.ms; }
  std::int64_t calls(Group group) const { return groups_[group].calls; }
  /// A group's time less what reading the clock around each of its calls cost.
  double groupMs(Group group, double clockMs) const {
    return std::max(0.0, groups_[group].ms - double(groups_[group].calls) * clockMs);
  }
  long putBack() const { return putBack_; }
  int agents() const { return nav_.agentCount(); }

 private:
  struct Walker {
    engine::Ref<game::Zombie> zombie;
    glm::vec3 start{0.0f};
  };

  // Points of the ring that are on the mesh and joined to where the car stands, so each zombie
  // has a whole path to walk.
  void Place(int zombies) {
    const engine::NavMesh& mesh = *nav_.navMesh();
    const glm::vec3 car = car_->transform().position();
    const glm::vec3 reach(1.0f, 4.0f, 1.0f);
    engine::Random dice(kPlacementSeed);
    for (int tries = 0; int(horde_.size()) < zombies && tries < zombies * 50; ++tries) {
      const float angle = dice.Range(0.0f, 6.2831853f);
      const float distance = dice.Range(kNearest, kFarthest);
      const glm::vec3 wanted = car + glm::vec3(std::cos(angle) * distance, 0.0f, std::sin(angle) * distance);
      glm::vec3 at;
      if (!mesh.SamplePosition(wanted, reach, at) || !mesh.Connected(at, car, reach) || bench::LevelOneStage::Blocked(physics_, at, overlaps_)) continue;
      engine::GameObject* body = content_->templates().Instantiate(kZombieTemplate, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
      game::Zombie* zombie = body != nullptr ? body->GetComponent<game::Zombie>() : nullptr;
      if (zombie == nullptr) {
        problem_ = std::string("the ") + kZombieTemplate + " template made no zombie";
        return;
      }
      horde_.push_back({zombie, at});
    }
    if (int(horde_.size()) < zombies)
      problem_ = "room for only " + std::to_string(horde_.size()) + " of " + std::to_string(zombies) +
                 " zombies on the mesh around the car";
  }

  // The way the game wakes them: the car's activation volume reaching them. The car brings its
  // own when it has one; else one of the same kind (a sphere on a kinematic body) stands over the
  // car, wide enough for the ring.
  void WakeAll() {
    engine::GameObject* volume = engine::GameObject::Find("TriggerForZombies");
    if (volume == nullptr) {
      volume = engine::GameObject::Create("TriggerForZombies");
      volume->SetLayer(game::Zombie::kActivationLayer);
      volume->transform().SetPosition(car_->transform().position());
      auto* sphere = volume->AddComponent<engine::SphereCollider>();
      sphere->isTrigger = true;
      sphere->radius = kFarthest + 10.0f;
      // A zombie's capsule has no body of its own, and two bodiless triggers never meet.
      volume->AddComponent<engine::Rigidbody>()->isKinematic = true;
    }
    // The physics step delivers the volume's contacts to every zombie inside it.
    Frame();
  }

  engine::Runtime runtime_;
  engine::PhysicsWorld physics_;
  std::vector<engine::Collider*> overlaps_;
  engine::NavigationSystem nav_;
  engine::InputSystem input_;
  Timed physicsTimed_{physics_, Timed::Phase::kPhysicsStep};
  Timed crowdTimed_{nav_, Timed::Phase::kAfterUpdate};
  std::unique_ptr<engine::Content> content_;
  std::string problem_;
  engine::GameObject* car_ = nullptr;
  std::vector<Walker> horde_;
  std::array<engine::Lifecycle::GroupTime, kGroups> groups_{};
  long putBack_ = 0;
  bool stillBodies_ = false;
};

// The whole frame as the game runs it, only the physics step and the crowd's update timed apart;
// with `animated` false the horde's animators and skins are off, so the difference between the
// two is what the horde's animation costs, free of the per-call timing below.
// The timed frames of a horde that keeps chasing; the chase is put back between frames, untimed.
void PlayFrames(benchmark::State& state, HordeLevel& level) {
  for (auto _ : state) {
    state.PauseTiming();
    level.KeepChasing();
    state.ResumeTiming();
    level.Frame();
  }
}

void HordeFrame(benchmark::State& state, bool animated) {
  const int zombies = int(state.range(0));
  HordeLevel level(zombies);
  if (!level.problem().empty()) {
    state.SkipWithError(level.problem().c_str());
    return;
  }
  if (!animated) level.StopAnimating();
  level.StartTiming(false);
  PlayFrames(state, level);
  const double frames = double(state.iterations());
  state.counters["physics_step_ms"] = level.physicsSteps() > 0 ? level.physicsMs() / double(level.physicsSteps()) : 0.0;
  state.counters["crowd_ms"] = level.crowdMs() / frames;
  state.counters["put_back_per_frame"] = double(level.putBack()) / frames;
  state.counters["walking"] = double(level.Walking());
  if (const int awake = level.Awake(); awake != zombies)
    state.SkipWithError((std::to_string(awake) + " of " + std::to_string(zombies) + " zombies still awake").c_str());
}

void BM_LevelOneHordeFrame(benchmark::State& state) { HordeFrame(state, true); }
void BM_LevelOneHordeStill(benchmark::State& state) { HordeFrame(state, false); }

// The behaviours' share of a frame by whose they are; each callback timed on its own, so the
// frame itself runs slower here than above and the animation, hundreds of short calls each with
// its readings of the clock, reads high: the frames with and without it above tell it better.
void BM_LevelOneHordeParts(benchmark::State& state) {
  const int zombies = int(state.range(0));
  HordeLevel level(zombies);
  if (!level.problem().empty()) {
    state.SkipWithError(level.problem().c_str());
    return;
  }
  const double clockMs = ClockMs();
  level.StartTiming(true);
  PlayFrames(state, level);
  const double frames = double(state.iterations());
  state.counters["animation_ms"] = level.groupMs(kAnimation, clockMs) / frames;
  state.counters["game_code_ms"] = (level.groupMs(kZombies, clockMs) + level.groupMs(kOtherGame, clockMs)) / frames;
  state.counters["zombie_code_ms"] = level.groupMs(kZombies, clockMs) / frames;
  state.counters["clock_ns"] = clockMs * 1e6;
  if (const int awake = level.Awake(); awake != zombies)
    state.SkipWithError((std::to_string(awake) + " of " + std::to_string(zombies) + " zombies still awake").c_str());
}

}  // namespace

BENCHMARK(BM_LevelOneHordeFrame)->Arg(50)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelOneHordeStill)->Arg(50)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelOneHordeParts)->Arg(50)->Arg(300)->Unit(benchmark::kMillisecond);
