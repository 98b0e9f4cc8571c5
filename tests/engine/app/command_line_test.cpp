/*
 * Checks the command line from two sides: by calling the parser and the writable-file check
 * in-process, and by starting the built program and reading its exit code and output. In-process,
 * an empty result means the options were accepted and the run may go on, while a number is the
 * code to exit with. The program tests then cover what shows only in a real run: names looked up
 * in the game's content, files written at the end, and the number of frames played. Tests that
 * write files clear leftovers of an earlier run first, as their names in the temporary folder are
 * fixed.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/command_line.h"
#include "program_run.h"

using engine::AppOptions;
using engine::CommandLine;

namespace {

// Takes the list by value, so putting the program's name in front, where argv[0] belongs, leaves
// the caller's row unchanged. The array has no closing null pointer as a real argv does; the count
// passed along is what bounds it.
std::optional<int> ParseArgs(std::vector<const char*> args, AppOptions& options) {
  args.insert(args.begin(), "vornhaul");
  return CommandLine::Parse(static_cast<int>(args.size()), args.data(), options);
}

}  // namespace

// EXPECT_FALSE on the returned optional asks whether it is empty, so even an exit code of 0 would
// fail here. Each group of options is read into a fresh AppOptions, which keeps one group's values
// from standing in for another's.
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
  const std::filesystem::path rc = std::filesystem::path(::testing::TempDir()) / "rc.json";
  // The file has to exist, as a missing one is refused. The unnamed stream is closed at the end of
  // this statement, so the content is written before the parser looks.
  std::ofstream(rc) << "{}";
  // Owns the characters that c_str() hands to the argument list, so it must outlive the parse.
  const std::string rcArg = rc.string();
  EXPECT_FALSE(ParseArgs({"--set", "adFillRate=0", "--set", "adErrorText=No fill=today", "--remote-config", rcArg.c_str()}, services));
  EXPECT_EQ(services.settings.at("adFillRate"), "0");
  EXPECT_EQ(services.settings.at("adErrorText"), "No fill=today") << "only the first '=' splits";
  // The path given to --remote-config lands among the --set values, made absolute.
  EXPECT_EQ(services.settings.at("remoteConfigSource"), std::filesystem::absolute(rc).string());
  std::filesystem::remove(rc);
  AppOptions widest;
  // Both values sit on the edge of what is accepted: the seed is 2^64 - 1, and one more is refused
  // in the next test; 0 seconds passes where -1 does not.
  EXPECT_FALSE(ParseArgs({"--seed", "18446744073709551615", "--seconds", "0"}, widest));
  EXPECT_EQ(widest.seed, 18446744073709551615u);
  AppOptions uneven;
  EXPECT_FALSE(ParseArgs({"--frame-steps", "0.0166713,0.1,1e-3"}, uneven));
  // The doubles are compared exactly, so the parser must round decimal text to the same value as
  // the compiler does, exponent form included.
  EXPECT_EQ(uneven.frameSteps, (std::vector<double>{0.0166713, 0.1, 1e-3}));
  AppOptions defaults;
  EXPECT_FALSE(ParseArgs({}, defaults));
  EXPECT_FALSE(defaults.seconds);
  EXPECT_FALSE(defaults.seed);
}

// Each row is a whole command line that must give 2 and a message on stderr. A row about a bad
// --after-seconds value brings --screenshot along, since without it the option would be refused
// whatever its value.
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
      // An empty path would quietly mean the default: the player's own save, the shipped content.
      {"--data-dir", ""},
      {"--data-dir", "/dev/null"},  // not a folder to keep the save in
      {"--content-dir", ""},
      {"--scene", ""},
      {"--remote-config", ""},
      {"--content-dir", "/nonexistent/content"},
      {"--remote-config", "/nonexistent/rc.json"},
      // A seed that wrapped would replay some other run.
      {"--seed", "18446744073709551616"},
      {"--seed", "99999999999999999999999"},
      {"--seed", "-1"},
      {"--seed", "+5"},
      {"--seed", " 5"},
      {"--seed", ""},
      {"--seconds", "inf"},
      {"--seconds", "nan"},
      // A step of nothing would never end a frame; one longer than a second is no window's.
      {"--frame-steps", "0.016,0"},
      {"--frame-steps", "0.016,,0.02"},
      {"--frame-steps", "0.016,"},
      {"--frame-steps", "2"},
      {"--frame-steps", "-0.01"},
      {"--frame-steps", "nan"},
      {"--seconds", ""},
      {"--offscreen", "--screenshot", "a.png", "--after-seconds", "inf"},
      {"--offscreen", "--screenshot", "a.png", "--after-seconds", "2", "--seconds", "1"},  // never reached
      {"--offscreen", "--screenshot", "/nonexistent/a.png"},
      {"--offscreen", "--screenshot", ""},
      {"--resolution", "99999999999x720"},
      {"--resolution", " 640x360"},
      {"--resolution", "640x360x2"},
      {"--resolution", "-640x360"},
      {"--resolution", "640x360", "--width", "800"},
  };
  for (const auto& args : cases) {
    AppOptions o;
    // Only one capture of stderr can be open at a time; GetCapturedStderr below closes it before
    // the next row opens another. The check between them is an EXPECT, because an ASSERT would
    // leave the test with the capture still open.
    testing::internal::CaptureStderr();
    std::string line;
    for (const char* arg : args) line += std::string(arg) + " ";
    EXPECT_EQ(ParseArgs(args, o), 2) << line;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("vornhaul:"), std::string::npos) << line;
  }
  AppOptions o;
  testing::internal::CaptureStdout();
  // Help is an answer, not an error: it ends the program with 0 and goes to stdout, unlike the
  // refusals above.
  EXPECT_EQ(ParseArgs({"--help"}, o), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("--headless"), std::string::npos);
}

// A report or a screenshot that cannot be written is found before the run, not at its end; the
// check leaves nothing behind, keeps an existing file as it was and never removes a link.
TEST(CommandLine, AFileToWriteIsCheckedBeforeTheRunAndLeftAsItWas) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / "vornhaul-writable";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "kept.json") << "keep";
  // The folder "nowhere" is never made, so the link points at nothing; creating a link does not
  // need its target.
  fs::create_symlink(dir / "nowhere" / "target.json", dir / "dangling.json");
  // The second value is a part of the expected refusal, and an empty one means the path is
  // accepted. A file standing where a folder is needed, as in kept.json/inside.json, counts as a
  // missing folder.
  const std::pair<fs::path, const char*> cases[] = {
      {dir / "new.json", ""},
      {dir / "kept.json", ""},
      {dir, "is not a file that can be written"},
      {dir / "missing" / "new.json", "there is no folder"},
      {dir / "kept.json" / "inside.json", "there is no folder"},
      {dir / "dangling.json", "is not a file that can be written"},
      {"", "expects a file name"},
  };
  for (const auto& [path, refused] : cases) {
    const std::string answer = CommandLine::CheckWritableFile(path.string());
    if (*refused == '\0') EXPECT_EQ(answer, "") << path;
    else EXPECT_NE(answer.find(refused), std::string::npos) << path << ": " << answer;
  }
  // This path was accepted above, so a file made while trying it must have been removed again.
  EXPECT_FALSE(fs::exists(dir / "new.json"));
  std::ifstream kept(dir / "kept.json");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
  // is_symlink looks at the link itself; exists would follow it to the missing target and say
  // false even with the link in place.
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.json"));
  fs::remove_all(dir);
}

// What the game cannot start as asked: a bad option is 2, broken content 1 (see
// tests/e2e/broken_content_test.cpp), and each says why.
TEST(Program, RefusesALaunchItCannotDoAsAsked) {
  // The args are shell text, so '' in a row becomes an empty argument. The rows that expect 0 show
  // that a similar launch, done right, does start.
  struct Case {
    const char* args;
    int exitCode;
    const char* says;
  };
  const Case cases[] = {
      {"--set nope=1", 2, "--set nope=1: the project has no setting 'nope'"},
      {"--set adFillRate=abc", 2, "the setting 'adFillRate' is a number, not 'abc'"},
      {"--car Humanoid", 2, "the template 'Humanoid' is not a car"},
      {"--car Car9", 2, "there is no car template 'Car9'"},
      {"--car ../project", 2, "there is no car template '../project'"},
      {"--level Garage", 2, "there is no level 'Garage'; the levels are: Level-1"},
      {"--level Level-99E", 2, "there is no level 'Level-99E'"},
      {"--level Level-1 --scene Garage", 2, "--level and --scene both name where to start"},
      {"--scene Garage --car Car1", 2, "--car is the car of a level or of the CarTest track"},
      {"--scene CarTest --car Car9", 2, "cannot drive the car 'Car9' on the track: there is no car template 'Car9'"},
      {"--scene CarTest --car Car3", 0, "scene 'CarTest' loaded"},
      {"--scene Showcase --upgrades 2", 2, "--upgrades fits the car of a level"},
      {"--upgrades 21", 2, "expects an upgrade level from 0 to 20, got '21'"},
      {"--upgrades -1", 2, "expects an upgrade level from 0 to 20, got '-1'"},
      {"--scene Level-1", 2, "'Level-1' is a level: play it with --level Level-1"},
      {"--report /nonexistent/report.json", 2, "cannot write '/nonexistent/report.json'"},
      {"--data-dir ''", 2, "--data-dir: expects a value"},
      {"--level ''", 2, "--level: expects a value"},
      {"--gles", 2, "--headless excludes --gles"},
      {"--seed 18446744073709551615 --set adFillRate=0 --set gamesDisplayName=42", 0,
       "random seed: 18446744073709551615"},
  };
  for (const Case& c : cases) {
    // The common options come first, which is why --gles alone is enough to clash with --headless.
    // The short game time keeps the accepted rows quick.
    const ProgramRun run = RunProgram(std::string("--headless --seconds 0.1 ") + c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
  }
}

// The report is written as the game ends; when that write fails the run is no success. A file
// size limit of 0 lets the check before the run pass (it makes an empty file) and the write fail.
TEST(Program, AReportThatCannotBeWrittenAtTheEndFailsTheRun) {
  const std::string report = ::testing::TempDir() + "vornhaul-lost-report.json";
  std::filesystem::remove(report);
  // Ignoring XFSZ is inherited through exec, so a write beyond the limit returns an error to the
  // program instead of killing it with a signal. The exit code below is then the program's own.
  const ProgramRun run = RunProgram("--headless --seconds 0.1 --report " + report,
                                    std::string("trap '' XFSZ; ulimit -f 0; exec ") + VORNHAUL_BINARY);
  // 1 sets this apart from a report path refused before the run, which gives 2.
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("vornhaul: cannot write " + report), std::string::npos) << run.output;
  std::filesystem::remove(report);
}

TEST(Program, RunsHeadlessForTheGivenGameTimeAndRejectsBadOptions) {
  ProgramRun ok = RunProgram("--headless --seconds 3 --seed 7");
  EXPECT_EQ(ok.exitCode, 0) << ok.output;
  // Headless game time advances 1/60 s a frame, so 3 s make 180 frames.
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
  // No --seconds is given: taking the screenshot is what ends this run.
  ProgramRun run = RunProgram("--offscreen --scene Showcase --resolution 480x270 --screenshot " + file + " --after-seconds 0.5");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("30 frames"), std::string::npos) << run.output;  // 0.5 s at 1/60 s a frame
  FILE* png = std::fopen(file.c_str(), "rb");
  ASSERT_NE(png, nullptr) << run.output;
  // A PNG file opens with an eight-byte signature whose second to fourth bytes spell the format's
  // name. Finding them shows that an image was written and not just an empty file.
  unsigned char header[8] = {};
  EXPECT_EQ(std::fread(header, 1, 8, png), 8u);
  std::fclose(png);
  EXPECT_EQ(header[1], 'P');
  EXPECT_EQ(header[2], 'N');
  EXPECT_EQ(header[3], 'G');
  std::filesystem::remove(file);
}
