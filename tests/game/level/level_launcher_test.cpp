// Starting a level as the garage and the command line do: only a level of the build order, only a
// template that is a car; an unknown name is told apart from a car template that does not load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/runtime.h"
#include "engine/reflect/content.h"
#include "game/level/level_launcher.h"
#include "game/state/static_script.h"

using game::LevelLauncher;
using Refusal = game::LevelLauncher::Refusal;

TEST(LevelLauncher, StartsOnlyALevelOfTheBuildOrderWithACar) {
  engine::Runtime runtime;
  std::unique_ptr<engine::Content> content = *engine::Content::Open(engine::Content::DefaultRoot());
  content->RegisterScenes(runtime.scenes());
  struct Case {
    const char* level;
    const char* car;
    Refusal refusal;
    const char* scene;  // when it starts
  };
  const Case cases[] = {
      {"Level-1", "Car1", Refusal::kNone, "Level-1"},
      {"Level-1E", "Car1", Refusal::kNone, "Level-1"},  // an extra level plays its base level
      {"Garage", "Car1", Refusal::kUnknownLevel, ""},
      {"CarTest", "Car1", Refusal::kUnknownLevel, ""},  // a scene, but no level
      {"Level-99", "Car1", Refusal::kUnknownLevel, ""},
      {"Level-", "Car1", Refusal::kUnknownLevel, ""},
      {"Level-1x", "Car1", Refusal::kUnknownLevel, ""},
      {"", "Car1", Refusal::kUnknownLevel, ""},
      {"Level-1", "Humanoid", Refusal::kUnknownCar, ""},  // a template, but no car
      {"Level-1", "Car9", Refusal::kUnknownCar, ""},
      {"Level-1", "../project", Refusal::kUnknownCar, ""},
      {"Level-1", "", Refusal::kUnknownCar, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level) + " with " + c.car);
    game::StaticScript::curCar = nullptr;
    const LevelLauncher::Plan plan = LevelLauncher::Prepare(c.level, c.car);
    EXPECT_EQ(plan.refusal, c.refusal) << plan.reason;
    EXPECT_EQ(plan.scene, c.scene);
    EXPECT_EQ(plan.reason.empty(), c.refusal == Refusal::kNone) << plan.reason;
    // A refused launch leaves the shared state as it was: no car is chosen for a level that won't run.
    EXPECT_EQ(game::StaticScript::curCar.get() != nullptr, c.refusal == Refusal::kNone);
  }
  const LevelLauncher::Plan garage = LevelLauncher::Prepare("Garage", "Car1");
  EXPECT_NE(garage.reason.find("the levels are: Level-1"), std::string::npos) << garage.reason;
  game::StaticScript::Reset();
}

TEST(LevelLauncher, ACarTemplateThatDoesNotLoadIsBrokenContent) {
  const std::filesystem::path root = std::filesystem::path(testing::TempDir()) / "launcher-content";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "templates");
  std::ofstream(root / "project.json") << R"j({"scenes": ["Garage", "Level-1"]})j";
  std::ofstream(root / "templates" / "Car1.json") << R"j({"name": "Car1", )j";
  {
    engine::Runtime runtime;
    std::unique_ptr<engine::Content> content = *engine::Content::Open(root);
    content->RegisterScenes(runtime.scenes());
    const LevelLauncher::Plan plan = LevelLauncher::Prepare("Level-1", "Car1");
    EXPECT_EQ(plan.refusal, Refusal::kBrokenContent);
    EXPECT_NE(plan.reason.find("templates/Car1.json"), std::string::npos) << plan.reason;
    // From the garage's button it is the scene's broken content, which stops the game.
    EXPECT_FALSE(LevelLauncher::Launch("Level-1", "Car1"));
    ASSERT_EQ(runtime.scenes().brokenContent().size(), 1u);
    EXPECT_NE(runtime.scenes().brokenContent()[0].what.find("templates/Car1.json"), std::string::npos);
  }
  std::filesystem::remove_all(root);
}
