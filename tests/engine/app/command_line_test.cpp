#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/command_line.h"
#include "program_run.h"

using engine::AppOptions;
using engine::CommandLine;

namespace {

std::optional<int> ParseArgs(std::vector<const char*> args, AppOptions& options) {
  args.insert(args.begin(), "vornhaul");
  return CommandLine::Parse(static_cast<int>(args.size()), args.data(), options);
}

}  // namespace

TEST(CommandLine, ReadsEveryOption) {
  AppOptions o;
  EXPECT_FALSE(ParseArgs({"--headless", "--data-dir", "/tmp/x", "--scene", "Level-2", "--seconds", "2.5", "--seed",
                          "42", "--log-level", "warn"},
                         o));
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.scene, "Level-2");
  EXPECT_EQ(o.seconds, 2.5);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.logLevel, engine::LogLevel::Warn);
  AppOptions shot;
  EXPECT_FALSE(ParseArgs({"--offscreen", "--screenshot", "a.png", "--after-seconds", "2", "--resolution", "640x360"}, shot));
  EXPECT_EQ(shot.screenshot, "a.png");
  EXPECT_EQ(shot.afterSeconds, 2.0);
  EXPECT_EQ(shot.width, 640);
  EXPECT_EQ(shot.height, 360);
  AppOptions services;
  EXPECT_FALSE(ParseArgs({"--set", "adFillRate=0", "--set", "adErrorText=No fill=today", "--remote-config", "rc.json"}, services));
  EXPECT_EQ(services.settings.at("adFillRate"), "0");
  EXPECT_EQ(services.settings.at("adErrorText"), "No fill=today") << "only the first '=' splits";
  EXPECT_EQ(services.settings.at("remoteConfigSource"), "rc.json");
  AppOptions defaults;
  EXPECT_FALSE(ParseArgs({}, defaults));
  EXPECT_FALSE(defaults.seconds);
  EXPECT_FALSE(defaults.seed);
}

TEST(CommandLine, BadInputExitsWithTwo) {
  const std::vector<std::vector<const char*>> cases = {
      {"--bogus"},
      {"--seconds", "abc"},
      {"--seconds", "-1"},
      {"--seed", "x"},
      {"--log-level", "loud"},
      {"--headless", "--offscreen"},
      {"--scene"},
      {"--resolution", "1280"},
      {"--resolution", "10x10"},
      {"--after-seconds", "1"},  // only with --screenshot
      {"--headless", "--screenshot", "x.png"},
      {"--set", "adFillRate"},
      {"--set", "=0"},
  };
  for (const auto& args : cases) {
    AppOptions o;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ParseArgs(args, o), 2) << args[0];
    EXPECT_NE(testing::internal::GetCapturedStderr().find("vornhaul:"), std::string::npos) << args[0];
  }
  AppOptions o;
  testing::internal::CaptureStdout();
  EXPECT_EQ(ParseArgs({"--help"}, o), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("--headless"), std::string::npos);
}

TEST(Program, RunsHeadlessForTheGivenGameTimeAndRejectsBadOptions) {
  ProgramRun ok = RunProgram("--headless --seconds 3 --seed 7");
  EXPECT_EQ(ok.exitCode, 0) << ok.output;
  EXPECT_NE(ok.output.find("stopped after 180 frames, 3.00 s"), std::string::npos) << ok.output;
  EXPECT_NE(ok.output.find("random seed: 7"), std::string::npos);

  ProgramRun bogus = RunProgram("--bogus");
  EXPECT_EQ(bogus.exitCode, 2);
  EXPECT_NE(bogus.output.find("--bogus"), std::string::npos) << bogus.output;

  ProgramRun scene = RunProgram("--headless --scene Nowhere");
  EXPECT_EQ(scene.exitCode, 2);
  EXPECT_NE(scene.output.find("unknown scene 'Nowhere'"), std::string::npos) << scene.output;
}

TEST(Program, RendersOffscreenWithRealOpenGL) {
  ProgramRun run = RunProgram("--offscreen --seconds 0.25");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("OpenGL"), std::string::npos) << run.output;
}

TEST(Program, WritesTheScreenshotFrameAndExits) {
  const std::string file = ::testing::TempDir() + "vornhaul-shot.png";
  std::filesystem::remove(file);
  ProgramRun run = RunProgram("--offscreen --scene Showcase --resolution 480x270 --screenshot " + file + " --after-seconds 0.5");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("30 frames"), std::string::npos) << run.output;  // 0.5 s at 1/60 s a frame
  FILE* png = std::fopen(file.c_str(), "rb");
  ASSERT_NE(png, nullptr) << run.output;
  unsigned char header[8] = {};
  EXPECT_EQ(std::fread(header, 1, 8, png), 8u);
  std::fclose(png);
  EXPECT_EQ(header[1], 'P');
  EXPECT_EQ(header[2], 'N');
  EXPECT_EQ(header[3], 'G');
  std::filesystem::remove(file);
}
