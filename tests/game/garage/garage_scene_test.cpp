// The Garage scene as the game ships it: the display cars are their templates' look, standing
// still, with their paints; the upgrade row holds the eight upgrades with as many steps as the cars'
// tables; the level list has the project's levels; and the screen wakes showing the first car.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/preference_store.h"
#include "engine/reflect/content.h"
#include "game/garage/garage.h"
#include "game/garage/progress_bar_upgrade.h"
#include "game/state/car_color.h"
#include "game/state/cars_stats.h"
#include "game/state/save_keys.h"
#include "game/state/static_script.h"
#include "game/state/upgrade_steps.h"
#include "game/vehicle/car_controll.h"

namespace {

TEST(GarageScene, TheShippedGarageShowsItsCarsUpgradesAndLevels) {
  engine::Runtime runtime;
  std::unique_ptr<engine::Content> content = *engine::Content::Open(engine::Content::DefaultRoot());
  content->RegisterScenes(runtime.scenes());
  engine::PreferenceStore store(std::filesystem::path(testing::TempDir()) / "garage-scene");
  store.DeleteAll();
  engine::Service<engine::PreferenceStore>::Scope prefs(store);
  game::StaticScript::Reset();
  std::string error;
  ASSERT_TRUE(runtime.scenes().LoadNow(runtime.scenes().IndexOf("Garage"), &error)) << error;
  runtime.Frame(0.02f);

  game::Garage* garage = engine::GameObject::FindObjectOfType<game::Garage>();
  ASSERT_NE(garage, nullptr);
  const std::shared_ptr<const game::UpgradeSteps> steps = game::UpgradeSteps::Current();
  ASSERT_NE(steps, nullptr);
  // The cars, in the upgrades file's order, each a template with a display car of its name.
  ASSERT_EQ(garage->cars.size(), steps->cars.size());
  ASSERT_EQ(garage->allCarsPrefabs.size(), steps->cars.size());
  for (std::size_t i = 0; i < garage->cars.size(); ++i) {
    engine::GameObject* display = garage->cars[i].get();
    ASSERT_NE(display, nullptr);
    SCOPED_TRACE(display->name());
    EXPECT_EQ(display->name(), steps->cars[i]);
    EXPECT_EQ(garage->allCarsPrefabs[i]->name(), display->name());
    EXPECT_NE(garage->allCarsPrefabs[i]->GetComponent<game::CarControll>(), nullptr) << "levels drive the template";
    // The display car stands still: no body, no driving model.
    EXPECT_EQ(display->GetComponentInChildren<engine::Rigidbody>(true), nullptr);
    EXPECT_EQ(display->GetComponent<game::CarControll>(), nullptr);
    ASSERT_NE(display->GetComponent<game::CarsStats>(), nullptr);
    EXPECT_EQ(display->GetComponent<game::CarsStats>()->price, garage->allCarsPrefabs[i]->GetComponent<game::CarsStats>()->price);
    const auto* paint = display->GetComponent<game::CarColor>();
    ASSERT_NE(paint, nullptr);
    EXPECT_GE(paint->materials.size(), 2u) << "a paint of its own and others to buy";
    EXPECT_EQ(display->activeSelf(), i == 0);
  }
  EXPECT_EQ(garage->curCar.get(), garage->cars.front().get());
  // The row: the eight upgrades, each bar as long as the upgrade's steps.
  std::vector<std::string> row;
  for (std::size_t i = 0; i < garage->upgradeButtons->transform().childCount(); ++i) {
    engine::GameObject& button = garage->upgradeButtons->transform().GetChild(i)->gameObject();
    if (button.name() == "Image") continue;
    row.push_back(button.name());
    auto* bar = button.transform().Find("Progress")->gameObject().GetComponent<game::ProgressBarUpgrade>();
    ASSERT_NE(bar, nullptr) << button.name();
    EXPECT_EQ(bar->indicatorCount(), steps->StepsOf(button.name())) << button.name();
  }
  std::vector<std::string> names(game::SaveKeys::kUpgradeSuffixes.begin(), game::SaveKeys::kUpgradeSuffixes.end());
  std::sort(row.begin(), row.end());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(row, names);
  // The levels of the build order, the first pressable once the list opens.
  ASSERT_FALSE(garage->levels.empty());
  EXPECT_EQ(garage->levels.front()->name(), "Level-1");
  garage->OpenLevelPanel();
  EXPECT_TRUE(garage->levels.front()->GetComponent<engine::Button>()->interactable());
  // The first start made the saved game and showed its hint.
  EXPECT_EQ(store.GetInt("Money"), 0);
  EXPECT_EQ(store.GetInt("Tutorial-1"), 1);
  EXPECT_EQ(garage->money->text, "0");
  runtime.scenes().UnloadAll();
  game::StaticScript::Reset();
}

}  // namespace
