// Every level of the game, played headless by the autopilot with the car a player would have by
// then: the level loads, bakes its navigation mesh (the chasing crowd walks on it) and is driven to
// the finish; its extra level ends by the countdown with parts picked up on the way and counted in
// the save. A level added to the project without a row here fails the first test.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include "engine/reflect/json.h"
#include "engine/reflect/content.h"
#include "game_process.h"

namespace {

struct LevelCase {
  const char* level;
  // The car and the upgrade level the run is played with: a car a career has opened by the time it
  // reaches the level, after a few runs' upgrades, so the run has fuel to spare.
  const char* car;
  int upgrades;
  // Long enough for the run and its results; a run that needs more is a level too hard.
  int seconds;
  // The extra level's countdown (0: the level has no extra level).
  int extraSeconds;
};

const LevelCase kLevels[] = {
    {"Level-1", "Car1", 0, 120, 0},
    {"Level-2", "Car1", 4, 160, 75},
    {"Level-3", "Car2", 3, 150, 85},
    {"Level-4", "Car3", 3, 190, 75},
    {"Level-5", "Car4", 3, 200, 80},
    {"Level-6", "Car5", 3, 215, 90},
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.level << " with " << c.car; }

std::string PrintName(const testing::TestParamInfo<LevelCase>& info) {
  std::string name = info.param.level;
  name.erase(name.find('-'), 1);
  return name;
}

// The runs' report and saved file, in a folder of the test's own.
struct Played {
  engine::Json report;
  std::string prefs;
  std::filesystem::path data;
};

Played Play(const std::string& name, const std::string& arguments) {
  Played out;
  out.data = e2e::FreshDirectory(name);
  const std::filesystem::path report = out.data / "report.json";
  const int code = e2e::RunGame(arguments + " --data-dir " + out.data.string() + " --report " + report.string() +
                                    " --log-level warn",
                                out.data / "log.txt");
  EXPECT_EQ(code, 0) << e2e::ReadFile(out.data / "log.txt");
  out.report = engine::Json::parse(e2e::ReadFile(report), nullptr, false);
  out.prefs = e2e::ReadFile(out.data / "com.Tobrik.Vornhaul.v2.playerprefs.xml");
  return out;
}

class EveryLevel : public testing::TestWithParam<LevelCase> {};

}  // namespace

TEST(EveryLevelTable, HoldsEachLevelOfTheProject) {
  const auto content = engine::Content::Open(engine::Content::DefaultRoot());
  ASSERT_TRUE(content) << content.error().what();
  std::set<std::string> levels, rows;
  for (const std::string& scene : (*content)->project().scenes())
    if (scene.rfind("Level-", 0) == 0) levels.insert(scene);
  for (const LevelCase& c : kLevels) rows.insert(c.level);
  EXPECT_EQ(rows, levels);
}

TEST_P(EveryLevel, TheAutopilotFinishesItAndItsCrowdChasesOnItsMesh) {
  const LevelCase& c = GetParam();
#ifdef VORNHAUL_SANITIZED
  // Unoptimised under the sanitizers a whole run of a later level takes minutes: Level-1's runs
  // and every level's shorter extra level (its load, bake, crowd and pickups) stand for them there;
  // the test build plays each to its finish.
  if (std::string(c.level) != "Level-1") GTEST_SKIP() << "played to the finish in the test build";
#endif
  Played run = Play(std::string("level-") + c.level, std::string("--headless --autopilot --level ") + c.level + " --car " +
                                                         c.car + " --upgrades " + std::to_string(c.upgrades) +
                                                         " --seed 5 --seconds " + std::to_string(c.seconds));
  ASSERT_TRUE(run.report.is_object()) << e2e::ReadFile(run.data / "log.txt");
  ASSERT_GE(run.report["runs"].size(), 1u) << run.report.dump(2);
  const engine::Json& first = run.report["runs"][0];
  EXPECT_EQ(first["level"], c.level);
  EXPECT_EQ(first["endState"], "Finish") << first.dump(2);
  EXPECT_TRUE(first["resultsComplete"].get<bool>());
  EXPECT_GT(first["spawnedZombies"].get<int>(), 50) << "its spawn points stood zombies up";
  EXPECT_GT(first["killZombies"].get<int>(), 20);
  EXPECT_NE(run.prefs.find(std::string("<int name=\"") + c.level + "\" value=\"1\" />"), std::string::npos) << run.prefs;
  // The navigation mesh was baked and cached for the next load. In the time left after the results
  // the autopilot goes on to the level the finish opened and caches that one's too.
  std::size_t cached = 0;
  for ([[maybe_unused]] const auto& file : std::filesystem::directory_iterator(run.data / "navcache")) ++cached;
  EXPECT_GE(cached, 1u);
  EXPECT_LE(cached, 2u);
  std::filesystem::remove_all(run.data);
}

TEST_P(EveryLevel, ItsExtraLevelEndsByTheCountdownWithPartsPickedUp) {
  const LevelCase& c = GetParam();
  if (c.extraSeconds == 0) GTEST_SKIP() << c.level << " has no extra level";
  Played run = Play(std::string("extra-") + c.level, std::string("--headless --autopilot --level ") + c.level + "E --car " +
                                                         c.car + " --upgrades " + std::to_string(c.upgrades) +
                                                         " --seed 5 --seconds " + std::to_string(c.extraSeconds + 8));
  ASSERT_TRUE(run.report.is_object()) << e2e::ReadFile(run.data / "log.txt");
  ASSERT_GE(run.report["runs"].size(), 1u) << run.report.dump(2);
  const engine::Json& first = run.report["runs"][0];
  EXPECT_EQ(first["endState"], "TimeEnd") << first.dump(2);
  EXPECT_EQ(first["timer"].get<int>(), c.extraSeconds) << "the seconds driven, all of the countdown";
  // Run from the command line, the parts go to the car driven.
  const std::string key = std::string("<int name=\"") + c.car + "parts\" value=\"";
  const std::size_t at = run.prefs.find(key);
  ASSERT_NE(at, std::string::npos) << run.prefs;
  EXPECT_GE(std::stoi(run.prefs.substr(at + key.size())), 3) << "the bot drives through the pickups on its road";
  std::filesystem::remove_all(run.data);
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, testing::ValuesIn(kLevels), PrintName);
