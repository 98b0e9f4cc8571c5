// A career from an empty save, played headless by the autopilot from the garage through the
// screen's buttons: it taps through the first hints, drives a run, comes back, buys upgrades in
// its order of usefulness with what the run paid, and starts the next run with the better car.
// Whatever happens, the balance is what the runs credited less what the garage took.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/reflect/json.h"

namespace {

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The int value of a saved key in the preference file, or -1.
int SavedInt(const std::string& prefs, const std::string& key) {
  const std::string head = "<int name=\"" + key + "\" value=\"";
  const std::size_t at = prefs.find(head);
  return at == std::string::npos ? -1 : std::atoi(prefs.c_str() + at + head.size());
}

}  // namespace

TEST(Autopilot, ACareerFromAnEmptySaveUpgradesTheCarWithWhatTheRunsPaid) {
  std::string dir = ::testing::TempDir() + "vornhaul-career-XXXXXX";
  std::vector<char> buffer(dir.begin(), dir.end());
  buffer.push_back('\0');
  const std::filesystem::path data = mkdtemp(buffer.data());
  const std::filesystem::path report = data / "report.json";
  // No level asked for: the game starts where a player's does, in the garage.
  const std::string command = std::string(VORNHAUL_BINARY) + " --headless --autopilot --seed 11 --seconds 120 --data-dir " +
                              data.string() + " --report " + report.string() + " --log-level warn > " +
                              (data / "log.txt").string() + " 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << Read(data / "log.txt");
  ASSERT_EQ(WEXITSTATUS(status), 0) << Read(data / "log.txt");

  const engine::Json json = engine::Json::parse(Read(report));
  const engine::Json& runs = json["runs"];
  ASSERT_GE(runs.size(), 2u) << "a run, the garage, and the next run: " << json.dump(2);
  EXPECT_EQ(runs[0]["level"], "Level-1");
  EXPECT_GT(runs[0]["moneyCredited"].get<int>(), 0) << runs[0].dump(2);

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

  const std::string prefs = Read(data / "com.Tobrik.Vornhaul.v2.playerprefs.xml");
  int credited = 0;
  for (const engine::Json& run : runs) credited += run["moneyCredited"].get<int>();
  EXPECT_EQ(SavedInt(prefs, "Money"), credited - spent) << prefs;
  for (const auto& [upgrade, level] : levels) EXPECT_EQ(SavedInt(prefs, "Car1" + upgrade), level) << upgrade;
  // The first garage's hint and the first run's were shown, each once.
  EXPECT_EQ(SavedInt(prefs, "Tutorial-1"), 1);
  EXPECT_EQ(SavedInt(prefs, "Tutorial-4"), 1);
  EXPECT_EQ(SavedInt(prefs, "Level-1"), 1);
  std::filesystem::remove_all(data);
}
