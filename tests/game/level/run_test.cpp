// One run of a level, on a level built in code with the real Car1: the spawner places and wires
// the car, the controller counts and ends the run, the results fill the panel, save the records
// and the completion, log the run, and the garage button pays the doubled total.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/car_weapons.h"
#include "game/level/finish_pos.h"
#include "game/state/cars_stats.h"
#include "game/vehicle/car_controll.h"
#include "run_fixture.h"

using level_test::RunBench;

TEST(PlayerSpawner, PutsAWiredCopyOfTheChosenCarAtTheStart) {
  RunBench bench;
  bench.Start();
  engine::GameObject& car = bench.car();
  EXPECT_EQ(car.name(), "Car1(Clone)");
  EXPECT_EQ(game::StaticScript::curCarForLevel.get(), &car);
  EXPECT_LT(glm::distance(car.transform().position(), bench.spawnPos().transform().position()), 1e-4f);
  EXPECT_GT(glm::dot(car.transform().forward(), bench.spawnPos().transform().forward()), 0.9999f);
  auto* control = car.GetComponent<game::CarControll>();
  EXPECT_TRUE(control->driveEnabled);
  EXPECT_EQ(control->gameManager.get(), &bench.manager());
  EXPECT_EQ(control->speedometrArrow.get(), bench.spawner().speedometrArrow.get());
  EXPECT_TRUE(control->engineSound->enabled());
  EXPECT_FALSE(car.GetComponent<engine::Rigidbody>()->isKinematic);
  EXPECT_GT(car.GetComponent<game::CarsStats>()->fuel, 0.0f) << "the saved levels were applied";
  // The level's health bar reached the car before the levels were applied, so it holds the
  // applied health as the run's full health.
  auto* health = car.GetComponent<game::CarWeapons>();
  EXPECT_EQ(health->hpBar.get(), &bench.hpBar());
  EXPECT_GT(health->standartHp, 0);
  EXPECT_EQ(health->standartHp, car.GetComponent<game::CarsStats>()->hP);
  EXPECT_EQ(bench.hpBar().standartHp, float(health->standartHp));
  // Weapon level 0 and turbo level 0: no fire button, no ammunition, no turbo button.
  EXPECT_FALSE(bench.fireButton().activeSelf());
  EXPECT_FALSE(bench.ammo().activeSelf());
  EXPECT_FALSE(bench.turboButton().activeSelf());
  // Under physics from the first step: it settles onto its wheels.
  bench.Seconds(1.0);
  EXPECT_LT(car.transform().position().y, 0.15f);
}

TEST(PlayerSpawner, ShowsTheButtonsOfWhatTheCarHasFitted) {
  RunBench bench;
  bench.store().SetInt("Car1Weapons", 1);
  bench.store().SetInt("Car1Turbo", 1);
  bench.Start();
  EXPECT_TRUE(bench.fireButton().activeSelf());
  EXPECT_TRUE(bench.ammo().activeSelf());
  EXPECT_TRUE(bench.turboButton().activeSelf());
}

TEST(GameManager, TheTimerTicksEverySecondAndAddsTheDistance) {
  RunBench bench;
  bench.Start();
  bench.car().GetComponent<engine::Rigidbody>()->SetKinematic(true);
  bench.Seconds(0.98);
  EXPECT_EQ(bench.manager().timer, 0);
  bench.car().transform().SetPosition(bench.car().transform().position() + glm::vec3(0, 0, 12));
  bench.Seconds(0.06);
  EXPECT_EQ(bench.manager().timer, 1) << "the first tick, a second after the start";
  EXPECT_NEAR(bench.manager().distance, 12.0f, 1e-3f);
  // The progress bar: its full length is the start's distance to the finish, the value how much
  // of it is behind the car.
  const float length = glm::distance(bench.spawnPos().transform().position(), bench.finishPos().transform().position());
  EXPECT_NEAR(bench.manager().distanceRealTime->maxValue, length, 1e-3f);
  EXPECT_NEAR(bench.manager().distanceRealTime->value(),
              length - glm::distance(bench.car().transform().position(), bench.finishPos().transform().position()), 1e-2f);
}

TEST(GameManager, EachReasonShowsItsMessageThenTheResults) {
  struct Case {
    game::GameEndState state;
    const char* message;  // upper-cased: there is no language package in this test
    double delay;
  } cases[] = {
      {game::GameEndState::Finish, "", 0.0},
      {game::GameEndState::FuelLow, "ЗАКОНЧИЛОСЬ ТОПЛИВО", 3.0},
      {game::GameEndState::Dead, "DESTROYED", 3.0},
      {game::GameEndState::TimeEnd, "ВРЕМЯ ВЫШЛО", 3.0},
      {game::GameEndState::Drowned, "DROWNED", 3.0},
  };
  for (const Case& c : cases) {
    RunBench bench;
    bench.Start();
    bench.Seconds(0.5);
    bench.manager().Finish(c.state);
    EXPECT_EQ(bench.endText().text, c.message);
    // A second reason changes nothing.
    bench.manager().Finish(game::GameEndState::Dead);
    EXPECT_EQ(bench.manager().endState(), c.state);
    bench.Seconds(c.delay - 0.04);
    EXPECT_EQ(bench.Line("FinishText").text, "") << "not before the message's time";
    bench.Steps(3);
    EXPECT_NE(bench.Line("FinishText").text, "");
    EXPECT_EQ(bench.endText().text, "");
    EXPECT_TRUE(bench.car().GetComponent<engine::Rigidbody>()->isKinematic) << "the car is stopped";
    bench.UntilResults();
    EXPECT_TRUE(bench.manager().resultsComplete());
    // The level counts as finished only when the car got there.
    EXPECT_EQ(bench.store().HasKey("Level-1"), c.state == game::GameEndState::Finish);
    EXPECT_EQ(bench.analytics().Count("level_end"), c.state == game::GameEndState::Finish ? 1u : 0u);
    EXPECT_EQ(bench.analytics().Count("AttemptLevel"), 1u);
  }
}

TEST(GameManager, ACarThatRunsOutOfFuelEndsTheRunWithFuelLow) {
  RunBench bench;
  bench.Start();
  bench.Key("w", true);
  bench.Seconds(1.0);
  EXPECT_FALSE(bench.manager().finish) << "a car with fuel left drives on";
  // A step and a half of throttle left: the tank runs dry on the second step, which the third sees.
  bench.car().GetComponent<game::CarsStats>()->fuel = 0.015f;
  bench.Steps(5);
  EXPECT_TRUE(bench.manager().finish);
  EXPECT_EQ(bench.manager().endState(), game::GameEndState::FuelLow);
  EXPECT_EQ(bench.endText().text, "ЗАКОНЧИЛОСЬ ТОПЛИВО");
  bench.Key("w", false);
  bench.UntilResults(6.0);
  EXPECT_TRUE(bench.manager().resultsComplete());
  EXPECT_FALSE(bench.store().HasKey("Level-1")) << "a dry tank is no finish";
}

TEST(GameManager, TheMoneyIsTheTruncatedSumAndTheGarageButtonPaysItDoubled) {
  RunBench bench;
  bench.Start();
  // 10.6 + 20.7 + 30.2 + 5.9 = 67.4 -> 67.
  bench.manager().timer = 0;
  bench.rewards().time = 10.6f;
  bench.rewards().distance = 0.5f;
  bench.rewards().zombie = 15.1f;
  bench.rewards().airTime = 5.9f;
  bench.Seconds(0.5);
  bench.manager().Finish(game::GameEndState::Finish);
  // The panel's way out is shut until the money is counted.
  bench.Steps(2);
  EXPECT_FALSE(bench.GarageButton().interactable());
  bench.manager().Garage();
  EXPECT_EQ(bench.store().GetInt("Money"), 0) << "leaving before the count credits nothing and stays";
  // The run's figures, set before the count: 1 s, 41.4 m, 2 kills, 1 s in the air.
  bench.manager().timer = 1;
  bench.manager().distance = 41.4f;
  game::StaticScript::killedZombies = 2;
  bench.car().GetComponent<game::CarControll>()->airTime = 1.0f;
  bench.UntilResults();
  EXPECT_EQ(bench.manager().totalMoney, 67);
  EXPECT_EQ(game::StaticScript::lastClaimedMoney, 67);
  EXPECT_EQ(bench.Line("TimeReward").text, "$10");
  EXPECT_EQ(bench.Line("DistanceReward").text, "$20");
  EXPECT_EQ(bench.Line("KillZombiesReward").text, "$30");
  EXPECT_EQ(bench.Line("AirTimeReward").text, "$5");
  EXPECT_EQ(bench.Line("TotalRewardMoney").text, "$134");
  EXPECT_EQ(bench.Line("TimeResult").text, "1 Сек");
  EXPECT_EQ(bench.Line("DistanceResult").text, "41 М");
  EXPECT_EQ(bench.Line("KillZombiesResult").text, "2 Убито");
  EXPECT_EQ(bench.Line("AirTimeResult").text, "1 Сек");
  EXPECT_TRUE(bench.GarageButton().interactable());
  bench.manager().Garage();
  bench.manager().Garage();  // a second press before the scene changes pays nothing more
  EXPECT_EQ(bench.store().GetInt("Money"), 134);
  EXPECT_EQ(bench.manager().creditedMoney(), 134);
}

TEST(GameManager, RecordsAreBeatenOrKeptAndTheFirstRunSetsThem) {
  RunBench bench;
  bench.store().SetFloat("TimeLevel-1", 50.0f);
  bench.store().SetFloat("DistanceLevel-1", 57.2f);
  bench.store().SetInt("KillZombiesLevel-1", 9);
  bench.Start();
  bench.Seconds(0.5);
  // The car held 300 m short of the finish: the start is 500 m from it, so the run made 200 m.
  engine::GameObject& car = bench.car();
  car.GetComponent<engine::Rigidbody>()->SetKinematic(true);
  car.transform().SetPosition({3, car.transform().position().y, 205});
  bench.manager().Finish(game::GameEndState::FuelLow);
  bench.manager().timer = 50;                  // as long as the record: a tie keeps it
  bench.manager().distance = 57.9f;            // 57 against 57: no record
  game::StaticScript::killedZombies = 9;       // as many as the record: kept
  car.GetComponent<game::CarControll>()->airTime = 2.25f;  // first: set, shown as 2.2
  bench.UntilResults();
  EXPECT_EQ(bench.store().GetFloat("TimeLevel-1"), 50.0f);
  EXPECT_FALSE(bench.Line("TimeResultAdd").gameObject().activeSelf());
  EXPECT_EQ(bench.store().GetFloat("DistanceLevel-1"), 57.2f);
  EXPECT_FALSE(bench.Line("DistanceResultAdd").gameObject().activeSelf());
  EXPECT_EQ(bench.store().GetInt("KillZombiesLevel-1"), 9);
  EXPECT_FALSE(bench.Line("KillZombiesResultAdd").gameObject().activeSelf());
  EXPECT_EQ(bench.Line("AirTimeResult").text, "2.2 Сек");
  EXPECT_FLOAT_EQ(bench.store().GetFloat("AirTimeLevel-1"), 2.2f);
  EXPECT_TRUE(bench.Line("AirTimeResultAdd").gameObject().activeSelf());
  EXPECT_EQ(bench.Line("AirTimeResultAdd").text, "+2.2");
  // The progress toward the finish is the level's length less what was left: 500 m less 300 m.
  EXPECT_NEAR(bench.Bar("MaxRecord").maxValue, 500.0f, 1e-3f);
  EXPECT_NEAR(bench.Bar("MaxRecord").value(), 200.0f, 0.05f);
  EXPECT_NEAR(bench.store().GetFloat("MaxRecordLevel-1"), 200.0f, 1e-3f);
}

// A first run of a level: every record is 0, so each one is stored, at its own line.
void FirstRunFinishes(RunBench& bench) {
  bench.Start();
  bench.rewards().time = 1.0f;
  bench.rewards().distance = 0.5f;
  bench.Seconds(0.5);
  bench.manager().Finish(game::GameEndState::Finish);
  bench.manager().timer = 20;
  bench.manager().distance = 140.0f;
  game::StaticScript::killedZombies = 3;
  bench.car().GetComponent<game::CarControll>()->airTime = 1.5f;
}

TEST(GameManager, TheResultsStoreInThePanelsOrderAndTakeTheirWaits) {
  RunBench bench;
  FirstRunFinishes(bench);
  int frames = 0;
  while (!bench.manager().resultsComplete() && frames < 500) {
    bench.Steps(1);
    ++frames;
  }
  const std::vector<std::string> order = {"Level-1",         "MaxRecordLevel-1",   "TimeLevel-1",
                                          "DistanceLevel-1", "KillZombiesLevel-1", "AirTimeLevel-1"};
  EXPECT_EQ(bench.manager().recordsWritten(), order);
  // 0.3 s for the panel to open (15 frames), 50 physics steps for the progress bar (one a
  // frame) and 13 pauses of 0.05 s, each ending on the first frame at or after it (3 frames):
  // one wait left out or cut short comes in under this.
  EXPECT_GE(frames, 15 + 50 + 13 * 3);
  EXPECT_LE(frames, 15 + 50 + 13 * 3 + 3);
}

TEST(GameManager, ARunLeftBeforeItsRecordsAreDoneKeepsOnlyThoseStored) {
  RunBench bench;
  FirstRunFinishes(bench);
  const auto stored = [&bench](const std::string& key) {
    const auto& written = bench.manager().recordsWritten();
    return std::find(written.begin(), written.end(), key) != written.end();
  };
  for (int i = 0; i < 500 && !stored("TimeLevel-1"); ++i) bench.Steps(1);
  ASSERT_TRUE(stored("TimeLevel-1"));
  // The money is counted by now, so the garage button takes the player out mid-way.
  bench.manager().Garage();
  bench.Seconds(2.0);
  EXPECT_EQ(bench.runtime().scenes().activeSceneName(), "Garage");
  EXPECT_EQ(bench.store().GetInt("Level-1"), 1);
  EXPECT_TRUE(bench.store().HasKey("MaxRecordLevel-1"));
  EXPECT_EQ(bench.store().GetFloat("TimeLevel-1"), 20.0f);
  EXPECT_FALSE(bench.store().HasKey("DistanceLevel-1"));
  EXPECT_FALSE(bench.store().HasKey("KillZombiesLevel-1"));
  EXPECT_FALSE(bench.store().HasKey("AirTimeLevel-1"));
  EXPECT_EQ(bench.store().GetInt("Money"), 180) << "20 s and 140 m make 90, doubled";
}

TEST(GameManager, AnExtraRunCountsDownEndsAtZeroAndShowsTheSecondsDriven) {
  RunBench bench;
  game::StaticScript::extraLevel = true;
  bench.Start();
  EXPECT_EQ(bench.manager().timer, 60);
  bench.Seconds(45.01);
  EXPECT_EQ(bench.manager().timer, 15);
  EXPECT_EQ(bench.manager().extraLevelTimer->text, "15");
  bench.manager().Finish(game::GameEndState::Dead);
  bench.UntilResults();
  EXPECT_EQ(bench.Line("TimeResult").text, "45 Сек");
  EXPECT_FALSE(bench.Bar("MaxRecord").gameObject().activeSelf());
  EXPECT_FALSE(bench.store().HasKey("MaxRecordLevel-1")) << "an extra run measures no progress";
  const auto events = bench.analytics().events();
  bool found = false;
  for (const auto& e : events)
    if (e.name == "AttemptLevel") {
      found = true;
      ASSERT_EQ(e.parameters.size(), 10u);
      EXPECT_EQ(e.parameters[2].name, "Timer");
      EXPECT_EQ(std::get<std::int64_t>(e.parameters[2].value), 45);
      EXPECT_EQ(std::get<std::string>(e.parameters[7].value), "True");
    }
  EXPECT_TRUE(found);

  // Run to the end of the countdown: it ends the run at exactly 0.
  RunBench timed;
  game::StaticScript::extraLevel = true;
  timed.Start();
  timed.Seconds(59.5);
  EXPECT_FALSE(timed.manager().finish);
  timed.Seconds(0.55);
  EXPECT_TRUE(timed.manager().finish);
  EXPECT_EQ(timed.manager().endState(), game::GameEndState::TimeEnd);
  EXPECT_EQ(timed.manager().timer, 0);
}

TEST(GameManager, TheFrameRateFigureUsesWholeSamplesAndIntegerDivision) {
  RunBench bench;
  bench.Start();
  // Frames of 1/100 s sample 60, not 100. The figure divides the sum by the latest sample's
  // index, one less than the samples summed: 120 / 1 after two samples, 180 / 2 after three.
  for (int i = 0; i < 150; ++i) bench.runtime().Frame(0.01);
  EXPECT_EQ(bench.manager().avgFps, 0.0f) << "one sample gives no figure yet";
  for (int i = 0; i < 70; ++i) bench.runtime().Frame(0.01);
  EXPECT_EQ(bench.manager().avgFps, 120.0f);
  for (int i = 0; i < 100; ++i) bench.runtime().Frame(0.01);
  EXPECT_EQ(bench.manager().avgFps, 90.0f);
}

TEST(FinishPos, OnlyThePlayersCarEndsTheRunAndOnlyOnce) {
  RunBench bench;
  bench.Start();
  engine::GameObject* line = engine::GameObject::Create("FinishLine");
  line->transform().SetPosition(bench.car().transform().position() + bench.car().transform().forward() * 12.0f);
  auto* area = line->AddComponent<engine::BoxCollider>();
  area->isTrigger = true;
  area->size = {20, 4, 2};
  auto* trigger = line->AddComponent<game::FinishPos>();
  trigger->gameManager = &bench.manager();
  trigger->endState = game::GameEndState::Drowned;
  // A box on another layer drops through it first: nothing happens.
  engine::GameObject* box = engine::GameObject::Create("Crate");
  box->transform().SetPosition(line->transform().position() + glm::vec3(0, 3, 0));
  box->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
  box->AddComponent<engine::Rigidbody>();
  bench.Seconds(1.0);
  EXPECT_FALSE(bench.manager().finish);
  // The car drives through: every collider of it enters, one report.
  bench.car().GetComponent<engine::Rigidbody>()->SetVelocity(bench.car().transform().forward() * 10.0f);
  bench.Seconds(2.0);
  EXPECT_TRUE(bench.manager().finish);
  EXPECT_TRUE(trigger->temp);
  EXPECT_EQ(bench.manager().endState(), game::GameEndState::Drowned);
}
