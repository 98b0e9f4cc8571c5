// One physics step of a busy level (the car, 300 moving zombie triggers, the activation volume,
// 2,000 static props and 300 spawn points) through our layer and in Bullet alone, so the cost of
// a step and our layer's overhead over Bullet can be read side by side.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "raw_bullet_scene.h"

namespace {

constexpr std::uint32_t kLayoutSeed = 20240611u;
constexpr std::uint32_t kWalkSeed = 7u;
constexpr int kWarmupSteps = 20;  // past the broadphase settling its static set and first manifolds

// Keeps the live trigger overlaps of one kind of object from its enter and exit events, which is
// how the engine side is checked to see the same pairs as the Bullet side.
struct OverlapCounter : engine::Behaviour {
  long* live = nullptr;
  void OnTriggerEnter(engine::Collider&) override { ++*live; }
  void OnTriggerExit(engine::Collider&) override { --*live; }
};

// Objects are built inactive and shown once every field is set, so the world registers each
// collider and body once, with its final values.
engine::GameObject* Inactive(const char* name, int layer, engine::Transform* parent = nullptr) {
  engine::GameObject* go = parent != nullptr ? engine::GameObject::Create(name, parent) : engine::GameObject::Create(name);
  go->SetActive(false);
  go->SetLayer(layer);
  return go;
}

engine::BoxCollider* AddBox(engine::GameObject& go, const glm::vec3& size, bool trigger) {
  auto* box = go.AddComponent<engine::BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  return box;
}

void AddStaticBox(const bench::Box& box, const char* name, int layer, bool trigger, long* counter = nullptr) {
  engine::GameObject* go = Inactive(name, layer);
  go->transform().SetPosition(box.centre);
  AddBox(*go, box.size, trigger);
  if (counter != nullptr) go->AddComponent<OverlapCounter>()->live = counter;
  go->SetActive(true);
}

// The level in our engine. The world outlives the runtime so that the objects' colliders leave
// a live world when the runtime frees them.
struct EngineLevel {
  engine::PhysicsWorld world;
  engine::Runtime runtime{bench::kStep};
  engine::Rigidbody* car = nullptr;
  std::vector<engine::Transform*> zombies;
  bench::OverlapTally tally;

  explicit EngineLevel(const bench::LevelLayout& level) {
    runtime.AddSubsystem(&world);
    world.SetLayerMasks(bench::LevelLayerMasks());

    AddStaticBox(level.ground, "Ground", bench::kGroundLayer, false);
    for (const bench::Box& prop : level.props) AddStaticBox(prop, "Prop", bench::kPropLayer, false);
    for (const bench::Box& spawn : level.spawnPoints) AddStaticBox(spawn, "SpawnPoint", bench::kSpawnLayer, true, &tally.spawn);

    engine::GameObject* carObject = Inactive("Car", bench::kCarLayer);
    carObject->transform().SetPosition(level.carStart);
    car = carObject->AddComponent<engine::Rigidbody>();
    car->mass = bench::kCarMass;
    AddBox(*carObject, bench::kCarSize, false);
    engine::GameObject* volume = Inactive("ActivationVolume", bench::kActivationLayer, &carObject->transform());
    AddBox(*volume, bench::kActivationSize, true);
    volume->SetActive(true);
    carObject->SetActive(true);

    for (const glm::vec3& feet : level.zombieStarts) {
      engine::GameObject* go = Inactive("Zombie", bench::kZombieLayer);
      go->transform().SetPosition(feet);
      go->AddComponent<engine::Rigidbody>()->isKinematic = true;
      auto* capsule = go->AddComponent<engine::CapsuleCollider>();
      capsule->radius = bench::kZombieRadius;
      capsule->height = bench::kZombieHeight;
      capsule->center = bench::kZombieCentre;
      capsule->isTrigger = true;
      go->AddComponent<OverlapCounter>()->live = &tally.zombie;
      go->SetActive(true);
      zombies.push_back(&go->transform());
    }
  }

  // Zombies placed, the car driven, then the world's step called directly: pending changes,
  // transforms in, one Bullet step, poses back, trigger pairs collected and their events delivered.
  // The frame loop around it (FixedUpdate and Update passes over every behaviour) is left out: it
  // is not physics, and the core benchmarks measure it.
  void Step(const std::vector<glm::vec3>& zombieFeet) {
    Place(zombieFeet);
    world.PhysicsStep(bench::kStep);
  }

  // Warm-up goes through whole frames, so that everything is awake and started as in the game.
  void Frame(const std::vector<glm::vec3>& zombieFeet) {
    Place(zombieFeet);
    runtime.Frame(bench::kStep);
  }

  void Place(const std::vector<glm::vec3>& zombieFeet) {
    for (std::size_t i = 0; i < zombies.size(); ++i) zombies[i]->SetPosition(zombieFeet[i]);
    car->SetVelocity(bench::CarDriveVelocity(car->transform().position(), car->velocity()));
  }
};

void SetCounters(benchmark::State& state, const bench::OverlapTally& tally, const glm::vec3& car) {
  state.counters["zombie_overlaps"] = static_cast<double>(tally.zombie);
  state.counters["spawn_overlaps"] = static_cast<double>(tally.spawn);
  state.counters["car_x"] = car.x;
  state.counters["car_z"] = car.z;
}

void BM_StepEngine(benchmark::State& state) {
  const bench::LevelLayout layout = bench::LevelLayout::Make(kLayoutSeed);
  EngineLevel level(layout);
  bench::ZombieWalk walk(layout.zombieStarts, kWalkSeed);
  for (int i = 0; i < kWarmupSteps; ++i) {
    walk.Advance(bench::kStep);
    level.Frame(walk.positions());
  }
  for (auto _ : state) {
    walk.Advance(bench::kStep);
    level.Step(walk.positions());
  }
  SetCounters(state, level.tally, level.car->transform().position());
}
BENCHMARK(BM_StepEngine)->Unit(benchmark::kMicrosecond);

// The same: zombies placed, the car driven, one Bullet step, trigger pairs collected and diffed.
void BM_StepRawBullet(benchmark::State& state) {
  const bench::LevelLayout layout = bench::LevelLayout::Make(kLayoutSeed);
  bench::RawBulletLevel level(layout);
  bench::ZombieWalk walk(layout.zombieStarts, kWalkSeed);
  for (int i = 0; i < kWarmupSteps; ++i) {
    walk.Advance(bench::kStep);
    level.Step(walk.positions(), bench::kStep);
  }
  for (auto _ : state) {
    walk.Advance(bench::kStep);
    level.Step(walk.positions(), bench::kStep);
  }
  SetCounters(state, level.tally(), level.carPosition());
}
BENCHMARK(BM_StepRawBullet)->Unit(benchmark::kMicrosecond);

}  // namespace
