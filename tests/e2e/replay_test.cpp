// Recorded runs played back. A seeded headless career from the garage (its services started, the
// remote values fetched, the autopilot tapping and driving into Level-1) is recorded and replayed in
// a fresh data dir without the bot: the same report (less what the machine's clock measured) and
// the same save byte for byte. The recording's frame steps made uneven, as a window's are, replay
// the same way twice and end at the recorded game time. A recording of other content, one whose
// service results come on other frames, and files that are not whole recordings are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/app/replay_file.h"
#include "engine/reflect/json.h"
#include "game_process.h"

namespace {

constexpr const char* kPrefs = "com.Tobrik.Vornhaul.v2.playerprefs.xml";

std::filesystem::path Fresh() {
  const std::filesystem::path data = e2e::FreshDirectory("vornhaul-replay");
  std::ofstream(data / "remote_config.json") << R"({"InterstitialADSCounter": 3})";
  return data;
}

engine::Json GameSide(const std::filesystem::path& report) {
  engine::Json json = engine::Json::parse(e2e::ReadFile(report), nullptr, false);
  if (json.is_object())
    for (const char* measured : {"wallSeconds", "frameMs", "physicsStepMs", "gameCodeMs"}) json.erase(measured);
  return json;
}

// Replays `recording` in a fresh data dir; the exit code, with the data dir and the log.
int Replay(const std::filesystem::path& recording, std::filesystem::path& data, const std::string& extra = "") {
  data = Fresh();
  return e2e::RunGame("--replay " + recording.string() + " --data-dir " + data.string() + " --report " +
                          (data / "report.json").string() + " --log-level warn " + extra,
                      data / "log.txt");
}

// The recording with every line passed through `edit` (which may drop it by answering "").
std::filesystem::path Edited(const std::filesystem::path& recording, const std::string& name,
                             const std::function<std::string(const std::string&, int)>& edit) {
  const std::filesystem::path out = recording.parent_path() / name;
  std::istringstream lines(e2e::ReadFile(recording));
  std::ofstream file(out);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    const std::string changed = edit(line, ++number);
    if (!changed.empty()) file << changed << "\n";
  }
  return out;
}

class Replays : public ::testing::Test {
 protected:
  // One recording for the whole suite: 40 s from the garage reach the services and Level-1.
  static void SetUpTestSuite() {
    recorded_ = new std::filesystem::path(Fresh());
    const std::string arguments = "--headless --autopilot --seed 7 --seconds 40 --data-dir " + recorded_->string() +
                                  " --report " + (*recorded_ / "report.json").string() + " --record " +
                                  (*recorded_ / "run.jsonl").string() + " --log-level warn";
    code_ = e2e::RunGame(arguments, *recorded_ / "log.txt");
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(*recorded_);
    delete recorded_;
  }
  static std::filesystem::path recording() { return *recorded_ / "run.jsonl"; }
  static std::filesystem::path* recorded_;
  static int code_;
};
std::filesystem::path* Replays::recorded_ = nullptr;
int Replays::code_ = -1;

TEST_F(Replays, ASeededCareerReplaysToTheSameReportAndSave) {
  ASSERT_EQ(code_, 0) << e2e::ReadFile(*recorded_ / "log.txt");
  const std::string text = e2e::ReadFile(recording());
  EXPECT_NE(text.find("\"c\":\"remoteConfig\""), std::string::npos) << "the fetch's completion is recorded";
  EXPECT_NE(text.find("\"s\":\"autopilot\",\"e\":\"pointerDown\""), std::string::npos) << "the bot's taps are recorded";
  std::filesystem::path data;
  ASSERT_EQ(Replay(recording(), data), 0) << e2e::ReadFile(data / "log.txt");
  const engine::Json recorded = GameSide(*recorded_ / "report.json");
  ASSERT_TRUE(recorded.is_object());
  EXPECT_EQ(recorded["runs"].size(), 1u) << "the garage was left for Level-1";
  EXPECT_GT(recorded["runs"][0]["distance"].get<double>(), 50.0) << "the bot drove";
  EXPECT_EQ(GameSide(data / "report.json").dump(2), recorded.dump(2));
  const std::string save = e2e::ReadFile(*recorded_ / kPrefs);
  ASSERT_FALSE(save.empty());
  EXPECT_EQ(e2e::ReadFile(data / kPrefs), save) << "the saves differ";

  // Without its input events the same seed plays another game: the replay is what drove.
  std::filesystem::path idle;
  const auto bare = Edited(recording(), "bare.jsonl", [](const std::string& line, int) {
    return line.find("\"s\":") != std::string::npos ? std::string() : line;
  });
  Replay(bare, idle);
  EXPECT_NE(GameSide(idle / "report.json").dump(2), recorded.dump(2));
  std::filesystem::remove_all(data);
  std::filesystem::remove_all(idle);
}

TEST_F(Replays, UnevenFrameStepsReplayTheSameAndKeepTheirTime) {
  ASSERT_EQ(code_, 0);
  // A window's frames: 1/60 s, then a slow one, then faster ones, changing every 50 frames.
  const double steps[] = {1.0 / 60.0, 0.05, 1.0 / 144.0, 0.021};
  engine::ReplayFile file;
  std::string error;
  ASSERT_TRUE(engine::ReplayFile::Load(recording().string(), file, error)) << error;
  const std::int64_t frames = file.endFrame;
  file.steps.clear();
  for (std::int64_t frame = 1; frame <= frames; frame += 50) file.steps.push_back({frame, steps[(frame / 50) % 4]});
  const std::filesystem::path uneven = *recorded_ / "uneven.jsonl";
  std::ofstream(uneven) << file.Text();
  std::filesystem::path first, second;
  ASSERT_EQ(Replay(uneven, first), 0) << e2e::ReadFile(first / "log.txt");
  ASSERT_EQ(Replay(uneven, second), 0) << e2e::ReadFile(second / "log.txt");
  const engine::Json report = GameSide(first / "report.json");
  ASSERT_TRUE(report.is_object());
  EXPECT_EQ(GameSide(second / "report.json").dump(2), report.dump(2));
  EXPECT_EQ(e2e::ReadFile(first / kPrefs), e2e::ReadFile(second / kPrefs));
  double seconds = 0.0;
  for (std::int64_t frame = 1; frame <= frames; ++frame) seconds += file.StepOf(frame);
  EXPECT_EQ(report["frames"].get<int>(), frames);
  EXPECT_NEAR(report["gameSeconds"].get<double>(), seconds, 1e-3);
  std::filesystem::remove_all(first);
  std::filesystem::remove_all(second);
}

TEST_F(Replays, AreRefusedForOtherContentOtherServiceFramesAndBrokenFiles) {
  ASSERT_EQ(code_, 0);
  std::filesystem::path data;
  // Recorded with other content: refused before anything is played.
  const auto other = Edited(recording(), "other.jsonl", [](const std::string& line, int number) {
    if (number != 1) return line;
    const std::size_t at = line.find("\"contentHash\":\"") + 15;
    return line.substr(0, at) + "ffffffffffffffff" + line.substr(at + 16);
  });
  EXPECT_EQ(Replay(other, data), 2);
  EXPECT_NE(e2e::ReadFile(data / "log.txt").find("recorded with other content"), std::string::npos)
      << e2e::ReadFile(data / "log.txt");
  EXPECT_FALSE(std::filesystem::exists(data / "report.json")) << "nothing was played";
  std::filesystem::remove_all(data);

  // The last service result came three frames later when recorded: this replay is not that run.
  engine::ReplayFile file;
  std::string error;
  ASSERT_TRUE(engine::ReplayFile::Load(recording().string(), file, error)) << error;
  ASSERT_FALSE(file.completions.empty());
  file.completions.back().frame += 3;
  const std::filesystem::path late = *recorded_ / "late.jsonl";
  std::ofstream(late) << file.Text();
  EXPECT_EQ(Replay(late, data), 1);
  EXPECT_NE(e2e::ReadFile(data / "log.txt").find("left the recorded run at frame"), std::string::npos)
      << e2e::ReadFile(data / "log.txt");
  std::filesystem::remove_all(data);

  // Cut short, garbage, and what a replay cannot be given besides its file.
  const std::string text = e2e::ReadFile(recording());
  const std::filesystem::path cut = *recorded_ / "cut.jsonl";
  std::ofstream(cut) << text.substr(0, text.size() / 2);
  const std::filesystem::path garbage = *recorded_ / "garbage.jsonl";
  std::ofstream(garbage) << std::string("\0\xff{\"vornhaulReplay\":", 19) << "\n[[[[\n";
  for (const auto& [file, extra] : {std::pair{cut, std::string()}, {garbage, std::string()}, {recording(), std::string("--seed 3")},
                                    {recording(), std::string("--level Level-2")}}) {
    EXPECT_EQ(Replay(file, data, extra), 2) << file << " " << extra;
    const std::string log = e2e::ReadFile(data / "log.txt");
    EXPECT_NE(log.find("--replay"), std::string::npos) << log;
    EXPECT_EQ(log.find("Segmentation"), std::string::npos) << log;
    std::filesystem::remove_all(data);
  }
}

}  // namespace
