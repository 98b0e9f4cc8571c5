// The run report over a career of one process: each run's kills are the run's own, as the results
// panel shows them; the car's health lost is full health at the load less what is left at the end;
// a run the car does not survive says Dead, and one still going when the process ends says so. An
// extra run says so, with whose parts it gave and how many; each car is noted once, after the runs
// before the garage first showed it open.
#include <gtest/gtest.h>

#include "app/run/run_report.h"
#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "engine/reflect/json.h"
#include "game/garage/garage.h"
#include "game/level/run_fixture.h"
#include "game/state/cars_stats.h"
#include "game/state/static_script.h"
#include "game/zombies/zombie.h"

namespace {

class ReportBench : public level_test::RunBench {
 public:
  ReportBench() { runtime().AddSubsystem(&report_); }
  ~ReportBench() { runtime().RemoveSubsystem(&report_); }

  /// Zombies that the freeze spray reaches: each counts as a kill of the run.
  static void Freeze(int zombies) {
    for (int i = 0; i < zombies; ++i) engine::GameObject::Create("Zombie")->AddComponent<game::Zombie>()->Freezed();
  }
  game::CarsStats& stats() { return *car().GetComponent<game::CarsStats>(); }
  engine::Json Runs() const { return report_.ToJson()["runs"]; }
  const app::RunReport& report() const { return report_; }

 private:
  app::RunReport report_;
};

TEST(RunReport, EachRunHasItsOwnKillsDamageAndEnd) {
  ReportBench bench;
  bench.Start();
  const int fullHealth = bench.stats().hP;
  ASSERT_GT(fullHealth, 40);
  // Hurt before the first frame: the start is taken as the level loads, not when first seen.
  bench.stats().hP -= 15;
  bench.Steps(30);
  ReportBench::Freeze(2);
  bench.stats().hP -= 25;
  bench.Steps(5);
  engine::Json runs = bench.Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0]["killZombies"], 2) << "the count goes on while the run does";
  EXPECT_EQ(runs[0]["finished"], false);
  EXPECT_TRUE(runs[0]["endState"].is_null());

  bench.manager().Aga();
  bench.UntilResults();
  ASSERT_TRUE(bench.manager().resultsComplete());
  // Killed after the panel took the run's figures: neither the panel nor the report counts it.
  ReportBench::Freeze(1);
  bench.Steps(2);
  EXPECT_EQ(bench.Line("KillZombiesResult").text, "2 Убито");
  bench.manager().Garage();
  bench.Steps(2);

  bench.runtime().scenes().LoadScene("Level-1");
  bench.Steps(2);
  ReportBench::Freeze(3);
  bench.stats().hP -= 10;
  bench.Steps(5);

  runs = bench.Runs();
  ASSERT_EQ(runs.size(), 2u) << runs.dump(2);
  EXPECT_EQ(bench.report().runCount(), 2u);
  const engine::Json& dead = runs[0];
  EXPECT_EQ(dead["finished"], true);
  EXPECT_EQ(dead["endState"], "Dead");
  EXPECT_EQ(dead["killZombies"], 2);
  EXPECT_EQ(dead["hpStart"], fullHealth);
  EXPECT_EQ(dead["hpEnd"], fullHealth - 40);
  EXPECT_EQ(dead["damageTaken"], 40);
  EXPECT_EQ(dead["resultsComplete"], true);
  EXPECT_EQ(dead["moneyCredited"], 2 * dead["totalMoney"].get<int>());
  EXPECT_EQ(dead["extraLevel"], false);
  EXPECT_TRUE(dead["extraLevelCar"].is_null());
  EXPECT_EQ(dead["partsCollected"], 0);

  const engine::Json& going = runs[1];
  EXPECT_EQ(going["finished"], false);
  EXPECT_TRUE(going["endState"].is_null()) << "a run still going has no end yet";
  EXPECT_EQ(going["killZombies"], 3) << "the second run counts from nothing";
  EXPECT_EQ(going["hpStart"], fullHealth) << "a new car at full health";
  EXPECT_EQ(going["damageTaken"], 10);
  EXPECT_GE(going["gameSecondsAtStart"].get<double>(), dead["gameSecondsAtEnd"].get<double>());
}

TEST(RunReport, AnExtraRunGivesItsPartsAndTheGarageShowsWhenEachCarOpened) {
  ReportBench bench;
  bench.Steps(25);  // the process has run half a second before the level
  // The garage chose the kind of level before its scene loaded.
  game::StaticScript::extraLevel = true;
  game::StaticScript::extraLevelCarName = "Car2";
  bench.Start();
  bench.Steps(5);
  for (int i = 0; i < 3; ++i) bench.manager().AddParts();
  bench.Steps(5);
  bench.manager().Aga();
  bench.UntilResults();
  bench.manager().Garage();
  bench.Steps(2);

  engine::Json json = bench.report().ToJson();
  ASSERT_EQ(json["runs"].size(), 1u) << json.dump(2);
  const engine::Json extra = json["runs"][0];
  EXPECT_EQ(extra["level"], "Level-1") << "the scene played";
  EXPECT_EQ(extra["extraLevel"], true);
  EXPECT_EQ(extra["extraLevelCar"], "Car2");
  EXPECT_EQ(extra["partsCollected"], 3);
  EXPECT_NEAR(extra["gameSecondsAtStart"].get<double>(), 0.5, 0.05);
  EXPECT_GT(extra["gameSecondsAtEnd"].get<double>(), extra["gameSecondsAtStart"].get<double>());
  EXPECT_TRUE(json["carsOpened"].empty()) << "no garage seen yet";

  // The garage wakes with its first car open; the second opens a moment later.
  engine::GameObject* screen = engine::GameObject::Create("Garage");
  screen->SetActive(false);
  auto* garage = screen->AddComponent<game::Garage>();
  for (const char* name : {"Car1", "Car2", "Car3"}) garage->cars.emplace_back(engine::GameObject::Create(name));
  screen->SetActive(true);
  bench.Steps(15);
  engine::PlayerPrefs::SetInt("Car2open", 1);
  bench.Steps(3);

  json = bench.report().ToJson();
  const engine::Json& opened = json["carsOpened"];
  ASSERT_EQ(opened.size(), 2u) << opened.dump(2);
  EXPECT_EQ(opened[0]["car"], "Car1");
  EXPECT_EQ(opened[1]["car"], "Car2");
  for (const engine::Json& car : opened) EXPECT_EQ(car["afterRuns"], 1) << car.dump();
  EXPECT_GT(opened[1]["gameSeconds"].get<double>(), opened[0]["gameSeconds"].get<double>());

  game::StaticScript::extraLevel = false;
  bench.runtime().scenes().LoadScene("Level-1");
  bench.Steps(3);
  const engine::Json normal = bench.report().ToJson()["runs"][1];
  EXPECT_EQ(normal["extraLevel"], false);
  EXPECT_TRUE(normal["extraLevelCar"].is_null());
  EXPECT_EQ(normal["partsCollected"], 0) << "parts count from nothing each run";
  EXPECT_EQ(bench.report().ToJson()["carsOpened"].size(), 2u) << "each car once";
}

}  // namespace
