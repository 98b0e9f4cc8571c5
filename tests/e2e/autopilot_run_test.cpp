// A whole run of Level-1 with Car1, played headless by the autopilot through the real input path:
// it reaches the finish in a reasonable time through the level's full crowd, sets off barrels
// among the zombies on its way, the report counts the kills by cause, the results save the
// completion and the records, the garage button credits twice the run's total, and the bot upgrades
// the car in the garage and starts the next run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/reflect/json.h"
#include "game_process.h"

TEST(Autopilot, PlaysLevelOneToTheFinishAndIsPaidTwiceTheTotal) {
  const std::filesystem::path data = e2e::FreshDirectory("vornhaul-e2e");
  const std::filesystem::path report = data / "report.json";
  const std::string arguments = "--headless --autopilot --level Level-1 --car Car1 --seed 7 --seconds 200 --data-dir " +
                                data.string() + " --report " + report.string() + " --log-level warn";
  ASSERT_EQ(e2e::RunGame(arguments, data / "log.txt"), 0) << e2e::ReadFile(data / "log.txt");

  const engine::Json json = engine::Json::parse(e2e::ReadFile(report));
  ASSERT_GE(json["runs"].size(), 1u) << json.dump(2);
  const engine::Json& run = json["runs"][0];
  EXPECT_EQ(run["level"], "Level-1");
  EXPECT_EQ(run["car"], "Car1");
  EXPECT_EQ(run["endState"], "Finish") << run.dump(2);
  EXPECT_GT(run["timer"].get<int>(), 30) << "a kilometre and more takes time";
  EXPECT_LT(run["timer"].get<int>(), 200) << "but not forever";
  EXPECT_GT(run["distance"].get<double>(), 900.0);
  EXPECT_TRUE(run["resultsComplete"].get<bool>());
  EXPECT_EQ(run["moneyCredited"].get<int>(), 2 * run["totalMoney"].get<int>());
  EXPECT_GT(run["totalMoney"].get<int>(), 0);
  // The car's health as the run started, after its upgrades, and what it lost on the way.
  ASSERT_TRUE(run["hpStart"].is_number()) << run.dump(2);
  EXPECT_GT(run["hpStart"].get<int>(), 0);
  EXPECT_EQ(run["damageTaken"].get<int>(), run["hpStart"].get<int>() - run["hpEnd"].get<int>());
  // The kills by cause: the car's body takes most, the barrels in its way among the groups some;
  // each zombie counts once, so the car's share is within the results' kills. Car1 has no weapon
  // fitted at weapon level 0, so nothing was fired.
  const engine::Json& causes = run["killsByCause"];
  for (const char* cause : {"CarContact", "MachineGun", "Rocket", "SawDisk", "Flame", "Freeze", "Electro", "Explosion"})
    EXPECT_TRUE(causes.contains(cause)) << cause;
  EXPECT_GT(causes["CarContact"].get<int>(), 10);
  EXPECT_LE(causes["CarContact"].get<int>(), run["killZombies"].get<int>());
  EXPECT_GT(causes["Explosion"].get<int>(), 0) << "the autopilot drives into barrels among the zombies";
  EXPECT_EQ(run["shotsFired"].get<int>(), 0);
  // The level's spawn points stand the crowd up as the car comes: about half of its 674 points
  // turn into zombies, and at the start and before the finish they chase the car by the dozen.
  EXPECT_GE(run["spawnedZombies"].get<int>(), 200) << run.dump(2);
  EXPECT_LE(run["spawnedZombies"].get<int>(), 674);
  EXPECT_GE(run["peakAwakeZombies"].get<int>(), 60) << run.dump(2);
  EXPECT_LE(run["peakAwakeZombies"].get<int>(), run["spawnedZombies"].get<int>() + 61);
  // The next run, still on its way, counts only the zombies of its own level.
  if (json["runs"].size() > 1 && json["runs"][1]["distance"].get<double>() < 900.0) {
    EXPECT_LT(json["runs"][1]["spawnedZombies"].get<int>(), run["spawnedZombies"].get<int>());
  }
  // The completion and the records are in the saved file.
  const std::string prefs = e2e::ReadFile(data / "com.Tobrik.Vornhaul.v2.playerprefs.xml");
  EXPECT_NE(prefs.find("<int name=\"Level-1\" value=\"1\" />"), std::string::npos) << prefs;
  for (const char* key : {"TimeLevel-1", "DistanceLevel-1", "MaxRecordLevel-1"})
    EXPECT_NE(prefs.find(std::string("name=\"") + key + "\""), std::string::npos) << key;
  // Every run the bot left through the garage was paid, and nothing else was; what it bought in
  // the garage between the runs came off the balance.
  int credited = 0;
  for (const engine::Json& each : json["runs"]) credited += each["moneyCredited"].get<int>();
  const int spent = json["spent"].get<int>();
  // Back in the garage after finishing Level-1 the bot answers the rating panel, which pays 2000.
  EXPECT_EQ(json["rewarded"].get<int>(), 2000) << json["rewards"].dump();
  const int balance = credited - spent + json["rewarded"].get<int>();
  EXPECT_NE(prefs.find("<int name=\"Money\" value=\"" + std::to_string(balance) + "\""), std::string::npos)
      << prefs;
  // The whole process ran its game time: the level, the results, the garage and the next start.
  EXPECT_GT(json["gameSeconds"].get<double>(), 110.0);
  std::filesystem::remove_all(data);
}

// Another car fitted at a higher class's levels: it finishes Level-1 with its own weapon firing,
// and the garage starts the next run with the same car, not the garage scene's first one.
TEST(Autopilot, PlaysAFittedCarAndTheGarageStartsTheNextRunWithItsOwnCar) {
  const std::filesystem::path data = e2e::FreshDirectory("vornhaul-e2e-car");
  const std::filesystem::path report = data / "report.json";
  const std::string arguments = "--headless --autopilot --level Level-1 --car Car4 --upgrades 2 --seed 2 --seconds 115 --data-dir " +
                                data.string() + " --report " + report.string() + " --log-level warn";
  ASSERT_EQ(e2e::RunGame(arguments, data / "log.txt"), 0) << e2e::ReadFile(data / "log.txt");

  const engine::Json json = engine::Json::parse(e2e::ReadFile(report));
  ASSERT_GE(json["runs"].size(), 2u) << json.dump(2);
  const engine::Json& run = json["runs"][0];
  EXPECT_EQ(run["car"], "Car4");
  EXPECT_EQ(run["endState"], "Finish") << run.dump(2);
  EXPECT_GT(run["shotsFired"].get<int>(), 0) << "weapon level 2 fits its saw launchers";
  EXPECT_GT(run["killsByCause"]["SawDisk"].get<int>(), 0) << run.dump(2);
  // Armour level 2 of its three: the second entry of its health table.
  EXPECT_EQ(run["hpStart"].get<int>(), 2700);
  // --car tries a car without opening it: back in the garage the bot drives the best open car.
  EXPECT_EQ(json["runs"][1]["car"], "Car1") << "the garage plays its own open car";
  std::filesystem::remove_all(data);
}
