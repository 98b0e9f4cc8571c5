// A pad's play written down and played back: the presses and pushes a virtual pad makes reach the
// car through the input feed, the recorder keeps each with its frame, and a second world fed from
// the file (no pad plugged in) drives the car the same way frame for frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/app/gamepad_input.h"
#include "engine/app/input_feed.h"
#include "engine/app/replay_file.h"
#include "engine/app/replay_player.h"
#include "engine/app/replay_recorder.h"
#include "engine/app/virtual_gamepad.h"
#include "game/vehicle/car_drive_fixture.h"

namespace {

TEST(ReplayGamepad, APadsPlayRecordedDrivesTheSameWhenReplayed) {
  const std::filesystem::path file =
      std::filesystem::path(::testing::TempDir()) / ("pad-" + std::to_string(::getpid()) + ".jsonl");
  constexpr int kFrames = 150;
  std::vector<float> recordedSpeed;
  {
    vehicle_test::DriveBench bench;
    engine::InputFeed feed;
    engine::ReplayFile start;
    start.contentHash = "test";
    engine::ReplayRecorder recorder(file.string());
    recorder.Begin(start);
    feed.RecordTo(&recorder);
    engine::GamepadInput pads;
    ASSERT_TRUE(pads.available());
    bench.runtime().AddSubsystem(&pads);
    gamepad_test::VirtualGamepad pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    for (int frame = 1; frame <= kFrames; ++frame) {
      if (frame == 10) pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
      if (frame == 60) pad.Stick(SDL_CONTROLLER_AXIS_LEFTX, -0.8f);
      if (frame == 90) pad.Button(SDL_CONTROLLER_BUTTON_B, true);
      if (frame == 120) pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
      recorder.Step(frame, vehicle_test::DriveBench::kStep);
      bench.Steps(1);
      recorder.Played(frame);
      recordedSpeed.push_back(bench.Speed());
    }
    recorder.Finish(kFrames);
    bench.runtime().RemoveSubsystem(&pads);
  }
  EXPECT_GT(recordedSpeed.back(), 3.0f) << "the pad drove";

  engine::ReplayFile recording;
  std::string error;
  ASSERT_TRUE(engine::ReplayFile::Load(file.string(), recording, error)) << error;
  const auto pushed = std::count_if(recording.events.begin(), recording.events.end(),
                                    [](const engine::ReplayEvent& e) { return e.kind == "padAxis" && e.frame >= 10; });
  EXPECT_GE(pushed, 3) << "the trigger, the stick, the trigger let go";
  {
    vehicle_test::DriveBench bench;
    engine::InputFeed feed;
    feed.CloseToLiveInput();
    engine::ReplayPlayer player(recording, feed);
    // Where the pads stood: after the input system, as in the recorded world.
    bench.runtime().AddSubsystem(&player.Slot(engine::InputFeed::kPlatform));
    for (int frame = 1; frame <= kFrames; ++frame) {
      bench.Steps(1);
      ASSERT_EQ(bench.Speed(), recordedSpeed[std::size_t(frame - 1)]) << "frame " << frame;
    }
    bench.runtime().RemoveSubsystem(&player.Slot(engine::InputFeed::kPlatform));
  }
  std::filesystem::remove(file);
}

}  // namespace
