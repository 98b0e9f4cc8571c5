// The game started on a copy of the real content with one file broken: a file that the level's
// car needs (its controls, its template, a sound it plays) does not load, so the game does not
// start: it exits with 1, names the file, and never runs the level half-made.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/reflect/content.h"
#include "game_process.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
  int exitCode;
  std::string output;
};

GameRun Play(const fs::path& content, const fs::path& data) {
  // Straight into the level: the files under test are those its car needs as the run starts.
  const std::string command = std::string(VORNHAUL_BINARY) + " --headless --seed 1 --seconds 2 --level Level-1 --content-dir " +
                              content.string() + " --data-dir " + data.string() + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char chunk[512];
  while (std::size_t n = fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class BrokenContent : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = e2e::FreshDirectory("vornhaul-broken");
    fs::copy(engine::Content::DefaultRoot(), root_ / "content", fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path content() const { return root_ / "content"; }
  fs::path data() const { return root_ / "data"; }

  fs::path root_;
};

}  // namespace

TEST_F(BrokenContent, AFileTheCarNeedsStopsTheGameBeforeTheLevelRuns) {
  const GameRun intact = Play(content(), data());
  ASSERT_EQ(intact.exitCode, 0) << "the copy plays as the content does\n" << intact.output;

  const std::string controls = e2e::ReadFile(content() / "input/CarController.json");
  std::string renamed = controls;
  renamed.replace(renamed.find("\"name\": \"Drive\""), 15, "\"name\": \"Drives\"");
  struct Case {
    const char* file;
    std::string text;
    const char* says;  // besides the file's name
  };
  const Case cases[] = {
      {"input/CarController.json", controls.substr(0, controls.size() / 2), "not valid JSON"},
      {"input/CarController.json", renamed, "has no action 'Drive'"},
      {"sounds/engine.json", R"j({"synth": "engine_loop", "duration": )j", "not valid JSON"},
      {"templates/Car1.json", "{\"name\": \"Car1\", ", "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path file = content() / c.file;
    const std::string original = e2e::ReadFile(file);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
    const GameRun run = Play(content(), data());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << original;
    EXPECT_EQ(run.exitCode, 1) << run.output;
    const std::size_t said = run.output.find("vornhaul: ");
    ASSERT_NE(said, std::string::npos) << run.output;
    const std::string message = run.output.substr(said, run.output.find('\n', said) - said);
    EXPECT_NE(message.find(c.file), std::string::npos) << message;
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    EXPECT_EQ(run.output.find("stopped after"), std::string::npos) << "no frame ran\n" << run.output;
  }
}

// The garage is read only when a run ends: without its file the player would be stranded after
// the first run, so the game refuses to start instead.
TEST_F(BrokenContent, ASceneOfTheBuildOrderWithoutItsFileStopsTheGameAtStart) {
  fs::remove(content() / "scenes/Garage.json");
  const GameRun missing = Play(content(), data());
  EXPECT_EQ(missing.exitCode, 1) << missing.output;
  EXPECT_NE(missing.output.find("has no file scenes/Garage.json"), std::string::npos) << missing.output;

  fs::create_directory(content() / "scenes/Garage.json");
  const GameRun folder = Play(content(), data());
  EXPECT_EQ(folder.exitCode, 1) << folder.output;
  EXPECT_NE(folder.output.find("is a folder, scenes/Garage.json"), std::string::npos) << folder.output;
  EXPECT_EQ(folder.output.find("stopped after"), std::string::npos) << "no frame ran\n" << folder.output;
}
