// The recorded-run file: what the recorder writes reads back as the same run (steps that change from
// frame to frame, as a window's do, among it, and the save the run started from), a recording cut
// off anywhere, as a killed run leaves it, reads back as the frames it played through, and anything
// else that is not a recording is refused with the line at fault. The player's check of the
// services' completions finds the first one that came on another frame. The starting files go back
// into a data directory without overwriting what was there, and the window's clock times frames
// from its counter.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <sstream>
#include <string>

#include "engine/app/frame_clock.h"
#include "engine/app/input_feed.h"
#include "engine/app/replay_file.h"
#include "engine/app/replay_player.h"
#include "engine/app/replay_start_files.h"

namespace {

engine::ReplayFile Sample() {
  engine::ReplayFile file;
  file.seed = 18446744073709551615ull;  // the largest seed survives the trip
  file.contentHash = "0123456789abcdef";
  file.scene = "Garage";
  file.settings = {{"adFillRate", "0"}};
  file.program = {{"autopilot", "1"}, {"level", "Level-2"}};
  file.windowed = true;
  // A window's frames: never quite 1/60 s, and a stall now and then.
  file.steps = {{1, 1.0 / 60.0}, {2, 0.0171234567891}, {3, 0.1}, {7, 0.0049}};
  engine::ReplayEvent key = engine::InputFeed::Key("w", true);
  key.frame = 2;
  key.source = "platform";
  engine::ReplayEvent touch = engine::InputFeed::Pointer("pointerDown", 3, 100.25f, 719.5f);
  touch.frame = 2;
  touch.source = "platform";
  engine::ReplayEvent note = engine::InputFeed::Note("purchase", {"Car1", "Fuel", "1", "100"});
  note.frame = 5;
  note.source = "autopilot";
  file.events = {key, touch, note};
  file.completions = {{2, "social"}, {9, "service"}};
  file.endFrame = 10;
  file.recordsStart = true;
  // A save in XML with a Russian name in it, a cache that is not text, and a file there was none of.
  file.startFiles["prefs.xml"] = {true, "<map>\n  <string name=\"LastCar\">Машина</string>\n</map>\n"};
  file.startFiles["cache.bin"] = {true, std::string("\0\xff\x80z", 4)};
  file.startFiles["remote.json"] = {false, ""};
  return file;
}

// The file as the recorder writes it frame by frame: each frame's step, events and completions, then
// its mark as played through; the end line last.
std::string Recorded(const engine::ReplayFile& file) {
  std::string text = file.HeaderLine() + "\n";
  for (std::int64_t frame = 1; frame <= file.endFrame; ++frame) {
    for (const auto& step : file.steps)
      if (step.frame == frame) text += engine::ReplayFile::StepLine(step) + "\n";
    for (const auto& event : file.events)
      if (event.frame == frame) text += engine::ReplayFile::EventLine(event) + "\n";
    for (const auto& completion : file.completions)
      if (completion.frame == frame) text += engine::ReplayFile::CompletionLine(completion) + "\n";
    text += engine::ReplayFile::DoneLine(frame) + "\n";
  }
  return text + engine::ReplayFile::EndLine(file.endFrame) + "\n";
}

TEST(ReplayFile, ReadsBackWhatWasWrittenFrameStepsAndAll) {
  const engine::ReplayFile written = Sample();
  engine::ReplayFile read;
  std::string error;
  ASSERT_TRUE(engine::ReplayFile::Parse(written.Text(), read, error)) << error;
  EXPECT_EQ(read.seed, written.seed);
  EXPECT_EQ(read.contentHash, written.contentHash);
  EXPECT_EQ(read.scene, written.scene);
  EXPECT_EQ(read.settings, written.settings);
  EXPECT_EQ(read.program, written.program);
  EXPECT_TRUE(read.windowed);
  EXPECT_EQ(read.events, written.events);
  ASSERT_EQ(read.completions.size(), 2u);
  EXPECT_EQ(read.completions[1].frame, 9);
  EXPECT_EQ(read.endFrame, 10);
  EXPECT_TRUE(read.finished);
  EXPECT_TRUE(read.recordsStart);
  EXPECT_EQ(read.startFiles, written.startFiles) << "the save and the cache, byte for byte";
  // Every frame's step, to the bit: a step holds until the next one.
  const double expected[] = {1.0 / 60.0, 0.0171234567891, 0.1, 0.1, 0.1, 0.1, 0.0049, 0.0049, 0.0049, 0.0049};
  for (int frame = 1; frame <= 10; ++frame) EXPECT_EQ(read.StepOf(frame), expected[frame - 1]) << "frame " << frame;
  EXPECT_EQ(read.Text(), written.Text());
  // As the recorder writes it, with every frame marked: the same run.
  engine::ReplayFile recorded;
  ASSERT_TRUE(engine::ReplayFile::Parse(Recorded(written), recorded, error)) << error;
  EXPECT_EQ(recorded.Text(), written.Text());
}

TEST(ReplayFile, ACutRecordingPlaysTheFramesItPlayedThrough) {
  const engine::ReplayFile written = Sample();
  const std::string text = Recorded(written);
  const std::size_t header = text.find('\n') + 1;
  // Cut at every byte after the header, as a kill can leave it: never refused, never a frame more
  // than was marked played through, and every event of those frames kept.
  for (std::size_t cut = header; cut < text.size(); ++cut) {
    const std::string part = text.substr(0, cut);
    engine::ReplayFile read;
    std::string error;
    ASSERT_TRUE(engine::ReplayFile::Parse(part, read, error)) << "cut at " << cut << ": " << error;
    const std::size_t lastWhole = part.rfind('\n') + 1;
    std::int64_t done = 0;
    for (std::size_t at = part.find("{\"done\":"); at != std::string::npos && at < lastWhole;
         at = part.find("{\"done\":", at + 1))
      done = std::stoll(part.substr(at + 8));
    const bool ended = part.find("{\"end\":") != std::string::npos && part.back() == '\n';
    EXPECT_EQ(read.finished, ended) << "cut at " << cut;
    EXPECT_EQ(read.endFrame, ended ? 10 : done) << "cut at " << cut;
    EXPECT_EQ(read.droppedBytes, part.size() - lastWhole);
    for (const engine::ReplayEvent& event : written.events) {
      if (event.frame > read.endFrame) continue;
      EXPECT_NE(std::find(read.events.begin(), read.events.end(), event), read.events.end()) << "cut at " << cut;
    }
    EXPECT_EQ(read.startFiles, written.startFiles);
    // And it writes out as what it is: the same cut run again.
    engine::ReplayFile again;
    ASSERT_TRUE(engine::ReplayFile::Parse(read.Text(), again, error)) << error;
    EXPECT_EQ(again.Text(), read.Text());
    EXPECT_EQ(again.endFrame, read.endFrame);
  }
  // A completion of the frame the run died in was never played: the replay does not miss it.
  engine::ReplayFile cut;
  std::string error;
  ASSERT_TRUE(engine::ReplayFile::Parse(text.substr(0, text.find("{\"done\":9}")), cut, error)) << error;
  ASSERT_EQ(cut.endFrame, 8);
  engine::InputFeed feed;
  engine::ReplayPlayer player(cut, feed);
  player.Completion(2, "social");
  EXPECT_EQ(player.Divergence(), "");
}

TEST(ReplayFile, RefusesStartingFilesThatAreNotTheRunsOwn) {
  const std::string text = Sample().Text();
  const std::size_t save = text.find("Машина");
  ASSERT_NE(save, std::string::npos);
  std::string changed = text;
  changed.replace(save, std::string("Машина").size(), "Mashina");
  std::string renamed = text;
  renamed.replace(renamed.find("\"prefs.xml\""), 11, "\"../x.xml\"");
  std::string badHex = text;
  badHex.replace(badHex.find("\"hex\":\"") + 7, 2, "zz");
  for (const auto& [what, bad, says] : {std::tuple{"changed", changed, "hash"}, {"a path", renamed, "bare file name"},
                                        {"bad hex", badHex, "hex digits"}}) {
    engine::ReplayFile read;
    std::string error;
    EXPECT_FALSE(engine::ReplayFile::Parse(bad, read, error)) << what;
    EXPECT_NE(error.find(says), std::string::npos) << what << ": " << error;
  }
}

TEST(ReplayStartFiles, PutTheRunsFilesBackAndMoveThePlayersAside) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("replay-start-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const auto write = [&](const std::string& name, const std::string& bytes) { std::ofstream(dir / name) << bytes; };
  const auto read = [&](const fs::path& file) {
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  };
  write("save.xml", "the player's own");
  write("same.xml", "as recorded");
  write("gone.json", "not there when recorded");
  std::string aside, error;
  ASSERT_TRUE(engine::ReplayStartFiles::Restore(dir, "save.xml", {true, "recorded"}, aside, error)) << error;
  EXPECT_EQ(read(dir / "save.xml"), "recorded");
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(read(aside), "the player's own") << "never overwritten";
  ASSERT_TRUE(engine::ReplayStartFiles::Restore(dir, "save.xml", {true, "again"}, aside, error)) << error;
  EXPECT_EQ(read(aside), "recorded") << "a second replay keeps the first's file too";
  EXPECT_EQ(read(dir / "save.xml.before-replay-1"), "the player's own");
  ASSERT_TRUE(engine::ReplayStartFiles::Restore(dir, "same.xml", {true, "as recorded"}, aside, error)) << error;
  EXPECT_TRUE(aside.empty()) << "the same bytes stay as they are";
  ASSERT_TRUE(engine::ReplayStartFiles::Restore(dir, "gone.json", {false, ""}, aside, error)) << error;
  EXPECT_FALSE(fs::exists(dir / "gone.json"));
  EXPECT_EQ(read(aside), "not there when recorded");
  ASSERT_TRUE(engine::ReplayStartFiles::Restore(dir, "new.json", {true, "{}"}, aside, error)) << error;
  EXPECT_EQ(read(dir / "new.json"), "{}");
  EXPECT_FALSE(engine::ReplayStartFiles::Restore(dir, "../out.json", {true, "{}"}, aside, error));
  EXPECT_FALSE(fs::exists(dir.parent_path() / "out.json"));
  engine::ReplayFile::StartFile taken;
  ASSERT_TRUE(engine::ReplayStartFiles::Take(dir, "new.json", taken, error)) << error;
  EXPECT_EQ(taken, (engine::ReplayFile::StartFile{true, "{}"}));
  ASSERT_TRUE(engine::ReplayStartFiles::Take(dir, "missing.json", taken, error)) << error;
  EXPECT_FALSE(taken.present);
  fs::remove_all(dir);
}

TEST(FrameClock, TimesEachFrameByItsCounterWaitingOutTheFrameRate) {
  // Uneven ticks of a 1 GHz counter; at 60 frames a second a frame lasts at least 16666666 ticks,
  // so the 5 ms step is waited out with the next one.
  engine::FrameClock clock = engine::FrameClock::Stepped({0.0171234567, 0.005, 0.0333, 0.02});
  EXPECT_EQ(clock.Next(0), 16666666 / 1e9) << "the first frame counts from 1/60 s before";
  EXPECT_EQ(clock.Next(60), 0.0383);
  EXPECT_EQ(clock.Next(60), 0.02);
  EXPECT_EQ(clock.Next(0), 0.017123457) << "a step to the counter's tick";
  EXPECT_EQ(clock.Next(0), 0.005) << "no frame rate, no wait";
}

TEST(ReplayFile, RefusesWhatIsNotAWholeRecording) {
  const std::string header = R"({"vornhaulReplay":1,"seed":1,"contentHash":"00"})" "\n";
  const std::string step = R"({"f":1,"dt":0.016})" "\n";
  const std::string end = R"({"end":3})" "\n";
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"empty", "", "empty"},
      {"garbage", "\x7f" "ELF\x01\x02 not json at all\n", "line 1"},
      {"cut short before frames were marked", header + step + R"({"f":2,"s":"platform","e":"ke)", "no end"},
      {"no end before frames were marked", header + step, "no end"},
      {"header cut short", R"({"vornhaulReplay":2,"seed")", "cut short"},
      {"another version", R"({"vornhaulReplay":3,"seed":1,"contentHash":"00"})" "\n" + step + end, "version"},
      {"done before a step", R"({"vornhaulReplay":2,"seed":1,"contentHash":"00"})" "\n" R"({"done":1})" "\n", "time step"},
      {"frame after its done", R"({"vornhaulReplay":2,"seed":1,"contentHash":"00"})" "\n" + step + R"({"done":1})" "\n" +
                                   R"({"f":1,"c":"service"})" "\n", "already played"},
      {"cut mid-line inside", R"({"vornhaulReplay":2,"seed":1,"contentHash":"00"})" "\n" + step + R"({"f":2,"s":"pla)" "\n" + end,
       "line 3"},
      {"no seed", R"({"vornhaulReplay":1,"contentHash":"00"})" "\n" + step + end, "seed"},
      {"no hash", R"({"vornhaulReplay":1,"seed":1})" "\n" + step + end, "contentHash"},
      {"not a header", step + end, "line 1"},
      {"frame back", header + step + R"({"f":3,"c":"service"})" "\n" R"({"f":2,"c":"service"})" "\n" + end, "line 4"},
      {"frame zero", header + R"({"f":0,"dt":0.016})" "\n" + end, "line 2"},
      {"frame negative", header + step + R"({"f":-4,"c":"service"})" "\n" + end, "line 3"},
      {"step bad", header + R"({"f":1,"dt":-1})" "\n" + end, "time step"},
      {"step not a number", header + R"({"f":1,"dt":"fast"})" "\n" + end, "time step"},
      {"first step late", header + R"({"f":2,"dt":0.016})" "\n" + end, "first time step"},
      {"unknown event", header + step + R"({"f":1,"s":"platform","e":"teleport"})" "\n" + end, "not an input event"},
      {"no source", header + step + R"({"f":1,"e":"key","k":"w"})" "\n" + end, "\"s\""},
      {"long name", header + step + R"({"f":1,"s":"platform","e":"key","k":")" + std::string(5000, 'w') + "\"}\n" + end, "short text"},
      {"pointer far", header + step + R"({"f":1,"s":"platform","e":"pointerDown","x":1e300})" "\n" + end, "bounds"},
      {"down is 2", header + step + R"({"f":1,"s":"platform","e":"key","k":"w","d":2})" "\n" + end, "\"d\""},
      {"after the end", header + step + end + R"({"f":3,"c":"service"})" "\n", "after the end"},
      {"end before a frame", header + step + R"({"f":5,"c":"service"})" "\n" + end, "end"},
      {"no steps", header + end, "no time steps"},
      {"a list", header + "[1,2,3]\n" + end, "line 2"},
  };
  for (const Case& c : cases) {
    engine::ReplayFile read;
    std::string error;
    EXPECT_FALSE(engine::ReplayFile::Parse(c.text, read, error)) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
}

TEST(ReplayPlayer, FindsTheFirstCompletionOnAnotherFrame) {
  engine::InputFeed feed;
  {
    engine::ReplayPlayer kept(Sample(), feed);
    kept.Completion(2, "social");
    kept.Completion(9, "service");
    EXPECT_EQ(kept.Divergence(), "");
  }
  {
    engine::ReplayPlayer late(Sample(), feed);
    late.Completion(2, "social");
    late.Completion(11, "service");
    EXPECT_NE(late.Divergence().find("frame 9"), std::string::npos) << late.Divergence();
  }
  {
    engine::ReplayPlayer missing(Sample(), feed);
    missing.Completion(2, "social");
    EXPECT_NE(missing.Divergence().find("never"), std::string::npos) << missing.Divergence();
  }
  {
    engine::ReplayPlayer extra(Sample(), feed);
    extra.Completion(2, "social");
    extra.Completion(9, "service");
    extra.Completion(10, "remoteConfig");
    EXPECT_NE(extra.Divergence().find("does not have"), std::string::npos) << extra.Divergence();
  }
}

}  // namespace
