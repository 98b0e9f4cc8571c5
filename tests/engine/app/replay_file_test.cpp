// The recorded-run file: what the recorder writes reads back as the same run (steps that change from
// frame to frame, as a window's do, among it), and anything that is not a whole recording is refused
// with the line at fault. The player's check of the services' completions finds the first one that
// came on another frame.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/input_feed.h"
#include "engine/app/replay_file.h"
#include "engine/app/replay_player.h"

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
  return file;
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
  // Every frame's step, to the bit: a step holds until the next one.
  const double expected[] = {1.0 / 60.0, 0.0171234567891, 0.1, 0.1, 0.1, 0.1, 0.0049, 0.0049, 0.0049, 0.0049};
  for (int frame = 1; frame <= 10; ++frame) EXPECT_EQ(read.StepOf(frame), expected[frame - 1]) << "frame " << frame;
  EXPECT_EQ(read.Text(), written.Text());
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
      {"cut short", header + step + R"({"f":2,"s":"platform","e":"ke)", "cut short"},
      {"no end", header + step, "no end"},
      {"another version", R"({"vornhaulReplay":2,"seed":1,"contentHash":"00"})" "\n" + step + end, "version"},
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
