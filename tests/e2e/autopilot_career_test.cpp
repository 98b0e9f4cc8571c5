// A career from an empty save, played headless by the autopilot from the garage through the
// screen's buttons: it taps through the first hints, drives a run, comes back, buys upgrades in
// its order of usefulness with what the run paid, and starts the next run with the better car.
// Whatever happens, the balance is what the runs credited and the rating panel paid, less what
// the garage took.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/reflect/json.h"
#include "game_process.h"

namespace {

// The int value of a saved key in the preference file, or -1.
int SavedInt(const std::string& prefs, const std::string& key) {
  const std::string head = "<int name=\"" + key + "\" value=\"";
  const std::size_t at = prefs.find(head);
  return at == std::string::npos ? -1 : std::atoi(prefs.c_str() + at + head.size());
}

}  // namespace

TEST(Autopilot, ACareerFromAnEmptySaveUpgradesTheCarWithWhatTheRunsPaid) {
  const std::filesystem::path data = e2e::FreshDirectory("vornhaul-career");
  const std::filesystem::path report = data / "report.json";
  // No level asked for: the game starts where a player's does, in the garage.
  const std::string arguments = "--headless --autopilot --seed 11 --seconds 170 --data-dir " + data.string() + " --report " +
                                report.string() + " --log-level warn";
  ASSERT_EQ(e2e::RunGame(arguments, data / "log.txt"), 0) << e2e::ReadFile(data / "log.txt");

  const engine::Json json = engine::Json::parse(e2e::ReadFile(report));
  const engine::Json& runs = json["runs"];
  ASSERT_GE(runs.size(), 2u) << "a run, the garage, and the next run: " << json.dump(2);
  EXPECT_EQ(runs[0]["level"], "Level-1");
  EXPECT_GT(runs[0]["moneyCredited"].get<int>(), 0) << runs[0].dump(2);
  EXPECT_EQ(runs[0]["extraLevel"], false) << "no extra level is open before a level is finished";
  EXPECT_GE(runs[1]["gameSecondsAtStart"].get<double>(), runs[0]["gameSecondsAtEnd"].get<double>());
  // The first car is open before any run, and the only one open in so short a career.
  ASSERT_EQ(json["carsOpened"].size(), 1u) << json["carsOpened"].dump(2);
  EXPECT_EQ(json["carsOpened"][0]["car"], "Car1");
  EXPECT_EQ(json["carsOpened"][0]["afterRuns"], 0);

  // Purchases came after the first run, each the next step of its upgrade, and each left the
  // balance it reports.
  const engine::Json& purchases = json["purchases"];
  ASSERT_GE(purchases.size(), 2u) << json.dump(2);
  std::map<std::string, int> levels;
  int spent = 0;
  for (const engine::Json& p : purchases) {
    SCOPED_TRACE(p.dump());
    EXPECT_EQ(p["car"], "Car1");
    EXPECT_GE(p["afterRuns"].get<int>(), 1);
    EXPECT_GT(p["price"].get<int>(), 0);
    EXPECT_GE(p["balanceAfter"].get<int>(), 0) << "nothing is bought that the balance does not cover";
    const std::string upgrade = p["upgrade"];
    EXPECT_EQ(p["level"].get<int>(), ++levels[upgrade]);
    spent += p["price"].get<int>();
  }
  EXPECT_EQ(json["spent"].get<int>(), spent);
  // The most useful upgrade comes first.
  EXPECT_EQ(purchases[0]["upgrade"], "Fuel");

  const std::string prefs = e2e::ReadFile(data / "com.Tobrik.Vornhaul.v2.playerprefs.xml");
  int credited = 0;
  for (const engine::Json& run : runs) credited += run["moneyCredited"].get<int>();
  // The rating panel, offered once Level-1 is finished, pays its reward once.
  const int rewarded = json["rewarded"].get<int>();
  EXPECT_TRUE(rewarded == 0 || (rewarded == 2000 && SavedInt(prefs, "Level-1") == 1)) << json["rewards"].dump();
  EXPECT_EQ(SavedInt(prefs, "Money"), credited - spent + rewarded) << prefs;
  for (const auto& [upgrade, level] : levels) EXPECT_EQ(SavedInt(prefs, "Car1" + upgrade), level) << upgrade;
  // The first garage's hint and the first run's were shown, each once.
  EXPECT_EQ(SavedInt(prefs, "Tutorial-1"), 1);
  EXPECT_EQ(SavedInt(prefs, "Tutorial-4"), 1);
  EXPECT_EQ(SavedInt(prefs, "Level-1"), 1);
  std::filesystem::remove_all(data);
}
