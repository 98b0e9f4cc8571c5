// The game as shipped (built without the developer tools): the developer scenes are named in the
// project but their components are not in the program, so it says so and stops with 2; the
// game's own scenes play as in the developer build.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/reflect/content.h"
#include "engine/reflect/project_settings.h"
#include "program_run.h"

namespace {

const std::string kShipped = VORNHAUL_SHIP_BINARY;

std::vector<std::string> DeveloperScenes(const engine::ProjectSettings& project) {
  const auto scenes = engine::Application::ReadDeveloperScenes(project);
  EXPECT_TRUE(scenes) << scenes.error().what();
  return scenes ? *scenes : std::vector<std::string>{};
}

class ShippingBuild : public ::testing::Test {
 protected:
  std::unique_ptr<engine::Content> content_ = *engine::Content::Open(engine::Content::DefaultRoot());
  std::vector<std::string> developer_ = DeveloperScenes(content_->project());
};

}  // namespace

TEST_F(ShippingBuild, SaysEachDeveloperSceneIsNotInThisBuild) {
  ASSERT_FALSE(developer_.empty()) << "the project marks its developer scenes";
  for (const std::string& scene : developer_) {
    // Offscreen, so a build that wrongly went on would render rather than wait for a player.
    const ProgramRun run = RunProgram("--offscreen --seconds 1 --scene " + scene, kShipped);
    EXPECT_EQ(run.exitCode, 2) << scene << "\n" << run.output;
    EXPECT_NE(run.output.find("vornhaul: the scene '" + scene + "' is not in this build"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("OpenGL"), std::string::npos) << "it stops before a window opens\n" << run.output;
  }
  // The developer build opens them.
  const ProgramRun developer = RunProgram("--headless --seconds 0.1 --scene " + developer_.front());
  EXPECT_EQ(developer.exitCode, 0) << developer.output;
}

TEST_F(ShippingBuild, PlaysEveryOtherSceneOfTheProject) {
  for (const std::string& scene : content_->project().scenes()) {
    if (std::find(developer_.begin(), developer_.end(), scene) != developer_.end()) continue;
    // A level starts as the game starts it, with a car; other scenes start as they are.
    const bool level = scene.rfind("Level-", 0) == 0;
    const ProgramRun run =
        RunProgram(std::string("--headless --seed 3 --seconds ") + (level ? "5 --level " : "1 --scene ") + scene, kShipped);
    EXPECT_EQ(run.exitCode, 0) << scene << "\n" << run.output;
  }
}

TEST_F(ShippingBuild, ListsOnlyItsOwnScenesAndHasNoDebugOverlay) {
  const ProgramRun unknown = RunProgram("--headless --scene Nowhere", kShipped);
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.output.find("the scenes are: Garage, Level-1"), std::string::npos) << unknown.output;
  for (const std::string& scene : developer_) EXPECT_EQ(unknown.output.find(scene), std::string::npos) << unknown.output;

  const ProgramRun overlay = RunProgram("--offscreen --seconds 1 --overlay", kShipped);
  EXPECT_EQ(overlay.exitCode, 2);
  EXPECT_NE(overlay.output.find("the debug overlay is not in this build"), std::string::npos) << overlay.output;

  // Fitting upgrades writes the save: a developer's way to try a car, not one to ship.
  const ProgramRun fitted = RunProgram("--headless --seconds 1 --upgrades 1", kShipped);
  EXPECT_EQ(fitted.exitCode, 2);
  EXPECT_NE(fitted.output.find("--upgrades is not in this build"), std::string::npos) << fitted.output;
}

// A misspelt marker would let a developer scene into the shipping game: the game does not start.
TEST_F(ShippingBuild, RefusesAMarkerThatNamesNoScene) {
  for (const std::string& binary : {kShipped, std::string(VORNHAUL_BINARY)}) {
    const ProgramRun run = RunProgram("--headless --seconds 1 --set developerScenes=Showcase,ShowCase", binary);
    EXPECT_EQ(run.exitCode, 1) << binary << "\n" << run.output;
    EXPECT_NE(run.output.find("developerScenes names 'ShowCase', which is not one of the project's scenes"),
              std::string::npos)
        << run.output;
  }
}
