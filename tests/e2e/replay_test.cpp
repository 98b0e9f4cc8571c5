// Recorded runs played back. A seeded headless career from the garage (its services started, the
// remote values fetched, the autopilot tapping and driving into Level-1) is recorded and replayed in
// a fresh data dir without the bot: the same report (less what the machine's clock measured) and
// the same save byte for byte. The recording's frame steps made uneven, as a window's are, replay
// the same way twice and end at the recorded game time; a run recorded with uneven steps, as a
// window's clock times its frames, replays to the same report. A run killed as it records leaves a
// file that replays, and so does one cut in the middle of a line: to the last frame played through,
// where it ends the same as a run stopped at that frame, saying so and with an exit code of its own.
// A run started from a player's save carries it: replayed into an empty data dir, or into one
// holding another save (moved aside, never overwritten), it ends with the same report and save. A
// recording of other content, one whose service results come on other frames, and files that are
// not recordings are refused.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "engine/app/application.h"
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

// A player's save from some hours in: money, Car1 upgraded, Level-1 finished, signed in once.
constexpr const char* kPlayersSave = R"(<?xml version='1.0' encoding='utf-8' standalone='yes' ?>
<map>
    <int name="Money" value="45000" />
    <int name="Car1open" value="1" />
    <int name="Car1Engine" value="2" />
    <int name="Car1Fuel" value="3" />
    <int name="Car1Wheels" value="1" />
    <int name="Level-1" value="1" />
    <int name="Authenticate" value="1" />
    <string name="LastCar">Car1</string>
</map>
)";

// The arguments of the suite's seeded autopilot career, for `seconds` of game time, in `data`.
std::string Career(const std::filesystem::path& data, const std::string& seconds) {
  return "--headless --autopilot --seed 7 --seconds " + seconds + " --data-dir " + data.string() + " --report " +
         (data / "report.json").string() + " --log-level warn";
}

// The frame count a report gives.
std::int64_t FramesOf(const std::filesystem::path& report) {
  const engine::Json json = GameSide(report);
  return json.is_object() && json.contains("frames") ? json["frames"].get<std::int64_t>() : -1;
}

// The same career played directly, stopped after `frames` frames of 1/60 s.
std::filesystem::path DirectRun(std::int64_t frames) {
  const std::filesystem::path data = Fresh();
  const std::string seconds = fmt::format("{:.9f}", (double(frames) - 0.5) / 60.0);
  EXPECT_EQ(e2e::RunGame(Career(data, seconds), data / "log.txt"), 0) << e2e::ReadFile(data / "log.txt");
  EXPECT_EQ(FramesOf(data / "report.json"), frames) << "the direct run stops on the frame asked";
  return data;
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

  // A recording of the first version (no starting files, no frames marked) still plays, from the
  // data dir as it is.
  std::filesystem::path first;
  const auto older = Edited(recording(), "v1.jsonl", [](const std::string& line, int number) {
    if (number != 1) return line.find("\"done\"") != std::string::npos ? std::string() : line;
    engine::Json header = engine::Json::parse(line);
    header["vornhaulReplay"] = 1;
    header.erase("start");
    return header.dump();
  });
  ASSERT_EQ(Replay(older, first), 0) << e2e::ReadFile(first / "log.txt");
  EXPECT_EQ(GameSide(first / "report.json").dump(2), recorded.dump(2));
  EXPECT_EQ(e2e::ReadFile(first / kPrefs), save);
  std::filesystem::remove_all(data);
  std::filesystem::remove_all(idle);
  std::filesystem::remove_all(first);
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

TEST_F(Replays, AKilledRunsRecordingPlaysToItsLastFrameAsARunStoppedThere) {
  ASSERT_EQ(code_, 0);
  // The career recorded again and killed without warning some way in, as a crash would end it.
  const std::filesystem::path killed = Fresh();
  const std::filesystem::path file = killed / "killed.jsonl";
  const std::string command = "exec " + std::string(VORNHAUL_BINARY) + " " + Career(killed, "40") + " --record " +
                              file.string() + " > " + (killed / "log.txt").string() + " 2>&1";
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ), 0);
  for (int wait = 0; wait < 6000 && e2e::ReadFile(file).find("{\"done\":600}") == std::string::npos; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "killed, not finished: " << e2e::ReadFile(killed / "log.txt");

  // And the suite's whole recording cut in the middle of a line some way in.
  const std::string whole = e2e::ReadFile(recording());
  const std::size_t line = whole.find("\"s\":\"autopilot\"", whole.size() / 3);
  ASSERT_NE(line, std::string::npos);
  const std::filesystem::path cut = *recorded_ / "cut.jsonl";
  std::ofstream(cut) << whole.substr(0, line);

  for (const std::filesystem::path& recorded : {file, cut}) {
    engine::ReplayFile read;
    std::string error;
    ASSERT_TRUE(engine::ReplayFile::Load(recorded.string(), read, error)) << recorded << ": " << error;
    ASSERT_FALSE(read.finished);
    ASSERT_GE(read.endFrame, 600) << recorded;
    std::filesystem::path data;
    EXPECT_EQ(Replay(recorded, data), engine::Application::kUnfinishedReplay) << e2e::ReadFile(data / "log.txt");
    EXPECT_NE(e2e::ReadFile(data / "log.txt")
                  .find("the recording ends at frame " + std::to_string(read.endFrame) +
                        " without its end line: the recorded run did not finish"),
              std::string::npos)
        << e2e::ReadFile(data / "log.txt");
    const std::filesystem::path direct = DirectRun(read.endFrame);
    const engine::Json report = GameSide(direct / "report.json");
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(GameSide(data / "report.json").dump(2), report.dump(2)) << recorded;
    EXPECT_EQ(e2e::ReadFile(data / kPrefs), e2e::ReadFile(direct / kPrefs)) << recorded << ": the saves differ";
    EXPECT_FALSE(e2e::ReadFile(direct / kPrefs).empty());
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(direct);
  }
  std::filesystem::remove_all(killed);
}

TEST_F(Replays, ARunFromAPlayersSaveCarriesItAndReplaysWithoutIt) {
  // A career from a save with money and upgrades (the bot spends it in the garage).
  const std::filesystem::path player = Fresh();
  std::ofstream(player / kPrefs) << kPlayersSave;
  const std::filesystem::path file = player / "run.jsonl";
  ASSERT_EQ(e2e::RunGame(Career(player, "30") + " --record " + file.string(), player / "log.txt"), 0)
      << e2e::ReadFile(player / "log.txt");
  engine::ReplayFile read;
  std::string error;
  ASSERT_TRUE(engine::ReplayFile::Load(file.string(), read, error)) << error;
  ASSERT_TRUE(read.recordsStart);
  EXPECT_EQ(read.startFiles[kPrefs].bytes, kPlayersSave) << "the save the run started from";
  EXPECT_TRUE(read.startFiles["remote_config.json"].present);
  const engine::Json recorded = GameSide(player / "report.json");
  const std::string save = e2e::ReadFile(player / kPrefs);
  ASSERT_NE(save, kPlayersSave) << "the run changed the save";

  // Into an empty data dir: no save, no remote values but the recording's.
  const std::filesystem::path empty = e2e::FreshDirectory("vornhaul-replay-empty");
  const std::filesystem::path logs = e2e::FreshDirectory("vornhaul-replay-logs");
  ASSERT_EQ(e2e::RunGame("--replay " + file.string() + " --data-dir " + empty.string() + " --report " +
                             (empty / "report.json").string() + " --log-level warn",
                         logs / "empty.txt"),
            0)
      << e2e::ReadFile(logs / "empty.txt");
  EXPECT_EQ(GameSide(empty / "report.json").dump(2), recorded.dump(2));
  EXPECT_EQ(e2e::ReadFile(empty / kPrefs), save) << "the saves differ";

  // Into a data dir holding another save: the recorded one is played, the other moved aside whole.
  const std::filesystem::path other = Fresh();
  std::ofstream(other / kPrefs) << "<map><int name=\"Money\" value=\"7\" /></map>\n";
  const std::string others = e2e::ReadFile(other / kPrefs);
  ASSERT_EQ(e2e::RunGame("--replay " + file.string() + " --data-dir " + other.string() + " --report " +
                             (other / "report.json").string() + " --log-level warn",
                         other / "log.txt"),
            0)
      << e2e::ReadFile(other / "log.txt");
  EXPECT_EQ(GameSide(other / "report.json").dump(2), recorded.dump(2));
  EXPECT_EQ(e2e::ReadFile(other / kPrefs), save);
  EXPECT_EQ(e2e::ReadFile(other / (std::string(kPrefs) + ".before-replay-1")), others) << "never overwritten";
  EXPECT_NE(e2e::ReadFile(other / "log.txt").find(".before-replay-1"), std::string::npos) << "and it says where";

  // No data dir given: a new one, named, and the player's own (the usual place) left alone.
  const std::filesystem::path usual = Fresh();
  std::ofstream(usual / kPrefs) << kPlayersSave;
  ::setenv("VORNHAUL_DATA_DIR", usual.c_str(), 1);
  const int usualCode = e2e::RunGame("--replay " + file.string() + " --report " + (usual / "report.json").string() +
                                         " --log-level warn",
                                     usual / "log.txt");
  ::unsetenv("VORNHAUL_DATA_DIR");
  ASSERT_EQ(usualCode, 0) << e2e::ReadFile(usual / "log.txt");
  EXPECT_EQ(e2e::ReadFile(usual / kPrefs), kPlayersSave) << "the player's save is untouched";
  const std::string log = e2e::ReadFile(usual / "log.txt");
  const std::size_t named = log.find("the replay plays in the new data directory ");
  ASSERT_NE(named, std::string::npos) << log;
  const std::string dir = log.substr(named + 43, log.find(' ', named + 43) - named - 43);
  EXPECT_EQ(e2e::ReadFile(std::filesystem::path(dir) / kPrefs), save);
  EXPECT_EQ(GameSide(usual / "report.json").dump(2), recorded.dump(2));

  // The save is what made the run: without it the same recording plays another game.
  const auto bare = Edited(file, "nosave.jsonl", [](const std::string& line, int number) {
    if (number != 1) return line;
    engine::Json header = engine::Json::parse(line);
    header["start"].erase(kPrefs);
    return header.dump();
  });
  std::filesystem::path fresh;
  Replay(bare, fresh);
  EXPECT_NE(GameSide(fresh / "report.json").dump(2), recorded.dump(2));
  for (const auto& made : {player, empty, logs, other, usual, fresh, std::filesystem::path(dir)})
    std::filesystem::remove_all(made);
}

TEST_F(Replays, ARunTimedByAWindowsUnevenClockReplaysTheSame) {
  // Frames as a window's clock gives them: never quite 1/60 s, a stall, a fast monitor.
  const std::filesystem::path data = Fresh();
  const std::filesystem::path file = data / "uneven.jsonl";
  ASSERT_EQ(e2e::RunGame(Career(data, "25") + " --frame-steps 0.0166713,0.0334,0.00694444,0.0210001,0.1 --record " +
                             file.string(),
                         data / "log.txt"),
            0)
      << e2e::ReadFile(data / "log.txt");
  engine::ReplayFile read;
  std::string error;
  ASSERT_TRUE(engine::ReplayFile::Load(file.string(), read, error)) << error;
  // Each step is the counter's ticks over its frequency, to the last bit; the short one waited out
  // with the next.
  std::set<double> steps;
  for (const auto& step : read.steps) steps.insert(step.dt);
  EXPECT_GE(steps.size(), 4u) << e2e::ReadFile(file).substr(0, 2000);
  for (const double step : {16671300 / 1e9, 33400000 / 1e9, 0.1})
    EXPECT_EQ(steps.count(step), 1u) << fmt::format("{:.17g}", step) << " in " << e2e::ReadFile(file).substr(0, 2000);
  std::filesystem::path replayed;
  ASSERT_EQ(Replay(file, replayed), 0) << e2e::ReadFile(replayed / "log.txt");
  const engine::Json report = GameSide(data / "report.json");
  EXPECT_EQ(GameSide(replayed / "report.json").dump(2), report.dump(2));
  EXPECT_EQ(e2e::ReadFile(replayed / kPrefs), e2e::ReadFile(data / kPrefs));
  EXPECT_EQ(e2e::RunGame("--replay " + file.string() + " --frame-steps 0.02", replayed / "log2.txt"), 2)
      << "a replay keeps the recorded steps";
  std::filesystem::remove_all(data);
  std::filesystem::remove_all(replayed);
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

  // Garbage, a save that is not the one its hash was taken of, and what a replay cannot be given
  // besides its file.
  const auto tampered = Edited(recording(), "tampered.jsonl", [](const std::string& line, int number) {
    if (number != 1) return line;
    const std::size_t at = line.find(": 3", line.find("InterstitialADSCounter"));
    return at == std::string::npos ? line : line.substr(0, at) + ": 4" + line.substr(at + 3);
  });
  ASSERT_NE(e2e::ReadFile(tampered), e2e::ReadFile(recording())) << "the recording holds the remote values it started from";
  const std::filesystem::path garbage = *recorded_ / "garbage.jsonl";
  std::ofstream(garbage) << std::string("\0\xff{\"vornhaulReplay\":", 19) << "\n[[[[\n";
  for (const auto& [file, extra] : {std::pair{tampered, std::string()}, {garbage, std::string()}, {recording(), std::string("--seed 3")},
                                    {recording(), std::string("--level Level-2")}}) {
    EXPECT_EQ(Replay(file, data, extra), 2) << file << " " << extra;
    const std::string log = e2e::ReadFile(data / "log.txt");
    EXPECT_NE(log.find("--replay"), std::string::npos) << log;
    EXPECT_EQ(log.find("Segmentation"), std::string::npos) << log;
    std::filesystem::remove_all(data);
  }
}

}  // namespace
