// Two headless autopilot careers with the same seed, each in a fresh data dir with the same remote
// configuration, play the same game: from the garage (its services started, the remote values
// fetched), through Level-1 left by the rewarded ×2 advertisement, back to the garage and into the
// next run. The same run reports (less what the machine's clock measured), the same saved
// preferences byte for byte, and the same analytics events (less their wall-clock stamps), the
// advertisements' and the start-up's among them.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/reflect/json.h"
#include "game_process.h"

namespace {

struct Session {
  std::filesystem::path data;
  engine::Json report;
};

// Long enough for the garage, the first run, its advertisement and the start of the next run.
constexpr int kSeconds = 180;

Session Play(int seed) {
  Session session{e2e::FreshDirectory("vornhaul-seeded"), {}};
  const std::filesystem::path report = session.data / "report.json";
  std::ofstream(session.data / "remote_config.json") << R"({"InterstitialADSCounter": 3})";
  const std::string arguments = "--headless --autopilot --seed " + std::to_string(seed) +
                                " --seconds " + std::to_string(kSeconds) + " --data-dir " + session.data.string() +
                                " --report " + report.string() + " --log-level warn";
  EXPECT_EQ(e2e::RunGame(arguments, session.data / "log.txt"), 0) << e2e::ReadFile(session.data / "log.txt");
  session.report = engine::Json::parse(e2e::ReadFile(report), nullptr, false);
  return session;
}

// The report without what the machine's clock measured: the wall time and the frame timings.
engine::Json GameSide(engine::Json report) {
  for (const char* measured : {"wallSeconds", "frameMs", "physicsStepMs", "gameCodeMs"}) report.erase(measured);
  return report;
}

// The analytics events without the wall-clock stamp each line carries.
std::vector<engine::Json> Events(const std::filesystem::path& file) {
  std::vector<engine::Json> events;
  std::istringstream lines(e2e::ReadFile(file));
  for (std::string line; std::getline(lines, line);) {
    engine::Json event = engine::Json::parse(line, nullptr, false);
    if (event.is_object()) event.erase("time");
    events.push_back(event);
  }
  return events;
}

}  // namespace

TEST(SeededRun, TheSameSeedPlaysTheSameGame) {
  const Session first = Play(11);
  const Session second = Play(11);
  ASSERT_TRUE(first.report.is_object()) << "no report";
  ASSERT_TRUE(second.report.is_object()) << "no report";
  ASSERT_GE(first.report["runs"].size(), 2u) << "more than one run played: " << first.report.dump(2);
  EXPECT_EQ(first.report["runs"][0]["endState"], "Finish") << first.report["runs"][0].dump(2);
  EXPECT_EQ(GameSide(first.report).dump(2), GameSide(second.report).dump(2));

  const char* const kPrefs = "com.Tobrik.Vornhaul.v2.playerprefs.xml";
  const std::string prefs = e2e::ReadFile(first.data / kPrefs);
  ASSERT_FALSE(prefs.empty());
  EXPECT_EQ(prefs, e2e::ReadFile(second.data / kPrefs)) << "the saved games differ";

  const std::vector<engine::Json> events = Events(first.data / "analytics.jsonl");
  EXPECT_FALSE(events.empty());
  EXPECT_EQ(events, Events(second.data / "analytics.jsonl"));
  // The career met the services: the app's activation, the adverts loaded, the ×2 watched.
  const auto count = [&events](const char* name) {
    return std::count_if(events.begin(), events.end(), [name](const engine::Json& e) { return e.value("event", "") == name; });
  };
  EXPECT_GE(count("fb_mobile_activate_app"), 2) << "one at each garage start";
  EXPECT_GE(count("RewardedAds"), 3) << "loaded, opening, closed";
  EXPECT_EQ(count("AddMoneyADSX2"), 1);
  const engine::Json& paid = first.report["runs"][0];
  EXPECT_EQ(paid["moneyCredited"].get<int>(), 6 * paid["totalMoney"].get<int>()) << "the ×2 watched to the end pays six times the total";

  std::filesystem::remove_all(first.data);
  std::filesystem::remove_all(second.data);
}
