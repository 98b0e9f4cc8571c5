// One run with zombies in a real headless world: the spawner places the real Car1 with the level's
// health bar, the car is driven into a group of real zombies standing on the road, kills them all,
// loses speed and health for them, and the kills reach the run's results.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <vector>

#include "engine/physics/rigidbody.h"
#include "engine/reflect/content.h"
#include "engine/reflect/template_library.h"
#include "engine/ui/image.h"
#include "game/combat/car_weapons.h"
#include "game/combat/hp_bar.h"
#include "game/level/run_fixture.h"
#include "game/state/cars_stats.h"
#include "game/zombies/zombie.h"

namespace {

// Renamed when the zombie kinds arrive; every use below goes through it.
constexpr const char* kZombieTemplate = "ZombieSimple";
constexpr int kZombies = 5;
// Seconds of full throttle before the group, and how far down the road it stands.
constexpr double kRunUp = 3.0;
constexpr float kGroupAhead = 35.0f;

float ForwardSpeed(level_test::RunBench& bench) {
  const engine::GameObject& car = bench.car();
  return glm::dot(car.GetComponent<engine::Rigidbody>()->velocity(), car.transform().forward());
}

// The same run up and drive through, with or without the group in the way; returns the car's
// forward speed after it.
float DriveThrough(level_test::RunBench& bench, std::vector<game::Zombie*>* group) {
  bench.Start();
  const engine::Transform& start = bench.spawnPos().transform();
  if (group != nullptr) {
    // Shoulder to shoulder across the car's path, every other one half a step behind, so the car
    // reaches them all before one's thrown body could reach another.
    for (int i = 0; i < kZombies; ++i) {
      const glm::vec3 at = start.position() + start.forward() * (kGroupAhead + 0.3f * float(i % 2)) +
                           start.right() * (0.42f * float(i - kZombies / 2)) + glm::vec3(0, -0.2f, 0);
      engine::GameObject* go = bench.content().templates().Instantiate(kZombieTemplate, at, start.rotation());
      group->push_back(go->GetComponent<game::Zombie>());
    }
  }
  bench.Key("w", true);
  bench.Seconds(kRunUp + 2.0);
  return ForwardSpeed(bench);
}

TEST(CarRun, DrivingIntoAGroupOfZombiesKillsThemCostsSpeedAndHealthAndCountsInTheResults) {
  float clearSpeed = 0.0f;
  {
    level_test::RunBench clear;
    clearSpeed = DriveThrough(clear, nullptr);
    ASSERT_EQ(game::StaticScript::killedZombies, 0);
  }
  ASSERT_GT(clearSpeed, 10.0f) << "the run up reaches the group at speed";

  level_test::RunBench bench;
  std::vector<game::Zombie*> group;
  const float speed = DriveThrough(bench, &group);
  auto& stats = *bench.car().GetComponent<game::CarsStats>();
  auto& health = *bench.car().GetComponent<game::CarWeapons>();

  int blows = 0;
  for (const game::Zombie* zombie : group) {
    EXPECT_TRUE(zombie->triggered) << "each zombie of the group is run over";
    blows += zombie->damage;
  }
  EXPECT_EQ(game::StaticScript::killedZombies, kZombies);
  EXPECT_EQ(stats.hP, health.standartHp - blows);
  EXPECT_FLOAT_EQ(bench.hpBar().hp1->fillAmount(), float(stats.hP) / float(health.standartHp));
  EXPECT_LT(bench.hpBar().hp2->fillAmount(), 1.0f) << "the trailing bar follows";
  // Each zombie keeps only part of the car's speed; the motor wins some of it back.
  EXPECT_LT(speed, clearSpeed * 0.9f) << "clear road " << clearSpeed;
  EXPECT_FALSE(health.defeat);

  bench.manager().Finish(game::GameEndState::Finish);
  bench.UntilResults();
  ASSERT_TRUE(bench.manager().resultsComplete());
  EXPECT_EQ(bench.manager().killZombies, kZombies);
}

}  // namespace
