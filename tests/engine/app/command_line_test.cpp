#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/command_line.h"

using engine::AppOptions;
using engine::CommandLine;

namespace {

std::optional<int> ParseArgs(std::vector<const char*> args, AppOptions& options) {
  args.insert(args.begin(), "vornhaul");
  return CommandLine::Parse(static_cast<int>(args.size()), args.data(), options);
}

struct ProgramRun {
  int exitCode;
  std::string output;
};

// Runs the real program with its output captured; its data dir is a fresh temporary one.
ProgramRun RunProgram(const std::string& args) {
  std::string dir = ::testing::TempDir() + "vornhaul-cli-XXXXXX";
  std::vector<char> buffer(dir.begin(), dir.end());
  buffer.push_back('\0');
  const char* made = mkdtemp(buffer.data());
  std::string command = std::string(VORNHAUL_BINARY) + " --data-dir " + made + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char chunk[512];
  while (std::size_t n = fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
  int status = pclose(pipe);
  std::filesystem::remove_all(made);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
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
