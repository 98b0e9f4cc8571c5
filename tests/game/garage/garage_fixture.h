// A garage screen built in code, small enough to read in a test: three display cars with their
// templates (the first open), the eight upgrade buttons with the game's step counts, the upgrade
// panel, the locked-car panel, the two panel groups, three levels with the extra levels of 2 and
// 3, and the hint panel. The garage object starts inactive, so a test can change the store before
// the garage wakes; Open() wakes it and runs its start.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "../state/state_test.h"
#include "../state/test_car.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/garage/garage.h"
#include "game/garage/progress_bar_upgrade.h"
#include "game/state/tutorial.h"
#include "game/ui/animation_ui_group.h"
#include "game/ui/animator_controller_for_ui.h"

namespace game::test {

// The step counts of content/cars/upgrades.json, in the row's order.
inline const std::vector<std::pair<std::string, int>> kUpgradeRow = {
    {"Engine", 5}, {"Transmission", 5}, {"wheelBreakTorqueLevel", 4}, {"Fuel", 4},
    {"Turbo", 4},  {"Armor", 3},        {"Wheels", 2},                {"Weapons", 3}};

// Builds the whole screen in its constructor and gives tests short ways to reach the parts. The
// Build methods make the objects and wire them up, so all of it is in place before Open() switches
// the screen on. The lookup helpers find objects by the names the Build methods gave them, so a
// name changed in one place has to change in the other. The store, the analytics and the runtime
// come from StateTest.
class GarageTest : public StateTest {
 protected:
  GarageTest() {
    engine::Canvas::SetScreenSize({1280, 720});
    canvas_ = engine::GameObject::Create("GarageUI");
    canvas_->AddComponent<engine::Canvas>();
    canvas_->AddComponent<engine::RectTransform>();
    screen_ = engine::GameObject::Create("Garage");
    // Switched off before the component goes on, so the garage cannot wake while its fields are
    // still empty.
    screen_->SetActive(false);
    garage_ = screen_->AddComponent<Garage>();
    const int prices[] = {1000, 2500, 4000};
    // A display car and its template share name, price and index, in the garage's lists and in
    // displays_ and prefabs_. The price sets what upgrades cost: Car2's first Engine step is a
    // fifth of 2500 spread over 5 steps, 100.
    for (int i = 0; i < 3; ++i) {
      const std::string name = "Car" + std::to_string(i + 1);
      TestCar car = MakeCar(name);
      car.stats->price = prices[i];
      car.root->SetActive(i == 0);
      displays_.push_back(car);
      garage_->cars.emplace_back(car.root);
      TestCar prefab = MakeCar(name);
      prefab.stats->price = prices[i];
      prefab.root->SetActive(false);
      prefabs_.push_back(prefab);
      garage_->allCarsPrefabs.emplace_back(prefab.root);
    }
    garage_->curCar = displays_[0].root;
    garage_->money = Label(*canvas_, "Money");
    garage_->fuelCount = Label(*canvas_, "FuelCount");
    garage_->InfiniteFuel = Label(*canvas_, "InfiniteFuel");
    // Hidden here, so the first-start test can see the garage turn it on.
    garage_->InfiniteFuel->gameObject().SetActive(false);
    BuildUpgrades();
    BuildPanels();
    BuildLevels();
    BuildTutorial();
  }

  /// Wakes the garage and runs its start, as the first frame of the scene does.
  void Open() {
    screen_->SetActive(true);
    runtime_.Frame(static_cast<float>(kStep));
  }

  // The name must be one of kUpgradeRow, since the result of Find is used directly.
  engine::GameObject* Button(const std::string& upgrade) const {
    return &garage_->upgradeButtons->transform().Find(upgrade)->gameObject();
  }
  engine::Text* ButtonPrice(const std::string& upgrade) const { return TextOf(Button(upgrade), "Price"); }
  ProgressBarUpgrade* ButtonBar(const std::string& upgrade) const {
    return Button(upgrade)->transform().Find("Progress")->gameObject().GetComponent<ProgressBarUpgrade>();
  }
  engine::Text* PanelText(const char* name) const { return TextOf(garage_->upgradePanel.get(), name); }
  engine::Button* Buy() const {
    return garage_->upgradePanel->transform().Find("By")->gameObject().GetComponent<engine::Button>();
  }
  engine::GameObject* Level(const std::string& name) const {
    return &canvas_->transform().Find("Levels/" + name)->gameObject();
  }
  bool Pressable(const std::string& level) const { return Level(level)->GetComponent<engine::Button>()->interactable(); }
  // One flag per display car in garage order; the templates are left out.
  std::vector<bool> Shown() const {
    std::vector<bool> shown;
    for (const TestCar& car : displays_) shown.push_back(car.root->activeSelf());
    return shown;
  }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& e : analytics_.events()) names.push_back(e.name);
    return names;
  }

  // Gives null for a null parent or a missing child, so a caller reading the text must be sure of
  // the name.
  static engine::Text* TextOf(engine::GameObject* parent, const char* name) {
    engine::Transform* child = parent != nullptr ? parent->transform().Find(name) : nullptr;
    return child != nullptr ? child->gameObject().GetComponent<engine::Text>() : nullptr;
  }

  // Plain pointers to engine objects, set once in the constructor and never deleted here.
  engine::GameObject* canvas_ = nullptr;
  engine::GameObject* screen_ = nullptr;
  Garage* garage_ = nullptr;
  std::vector<TestCar> displays_;
  std::vector<TestCar> prefabs_;
  AnimatorControllerForUi* openControls_ = nullptr;
  AnimatorControllerForUi* lockedPanel_ = nullptr;
  Tutorial* tutorial_ = nullptr;

 private:
  static engine::GameObject* Ui(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent.transform());
    go->AddComponent<engine::RectTransform>();
    return go;
  }
  static engine::Text* Label(engine::GameObject& parent, const std::string& name) {
    return Ui(parent, name)->AddComponent<engine::Text>();
  }
  static ProgressBarUpgrade* Bar(engine::GameObject& parent, int indicators) {
    engine::GameObject* go = Ui(parent, "Progress");
    auto* bar = go->AddComponent<ProgressBarUpgrade>();
    // Each indicator has Fill as its only child, off at first; the panel test reads child 0 to
    // tell a full indicator from an empty one.
    for (int i = 0; i < indicators; ++i) {
      engine::GameObject* indicator = Ui(*go, "Indicator" + std::to_string(i));
      Ui(*indicator, "Fill")->SetActive(false);
      bar->allIndicator.emplace_back(indicator);
    }
    return bar;
  }

  void BuildUpgrades() {
    engine::GameObject* row = Ui(*canvas_, "UpgradeButtons");
    // A child of the row that is no upgrade, so code going over the children has to pass it by.
    Ui(*row, "Image")->AddComponent<engine::Image>();
    for (const auto& [name, steps] : kUpgradeRow) {
      engine::GameObject* button = Ui(*row, name);
      button->AddComponent<engine::Button>();
      Label(*button, "Price");
      Label(*button, "Description")->text = name + " makes the car better";
      Bar(*button, steps);
      Ui(*button, "Image")->AddComponent<engine::Image>();
    }
    garage_->upgradeButtons = row;
    engine::GameObject* panel = Ui(*canvas_, "UpgradePanel");
    Ui(*panel, "By")->AddComponent<engine::Button>();
    for (const char* name : {"Name", "Description", "Price"}) Label(*panel, name);
    // Five indicators, enough for the longest upgrade in kUpgradeRow; for Wheels, with two steps,
    // the last three are hidden.
    Bar(*panel, 5);
    Ui(*panel, "Image")->AddComponent<engine::Image>();
    garage_->upgradePanel = panel;
  }

  // Two panels that switch at once (speed 0): the open car's controls and the locked-car panel.
  void BuildPanels() {
    engine::GameObject* controls = Ui(*canvas_, "OpenControls");
    openControls_ = controls->AddComponent<AnimatorControllerForUi>();
    engine::GameObject* locked = Ui(*canvas_, "OpenCar");
    lockedPanel_ = locked->AddComponent<AnimatorControllerForUi>();
    Label(*locked, "PartsCount");
    // Starts off while the controls start on, which fits Car1, the car open from the first start.
    locked->SetActive(false);
    garage_->openCar = locked;
    engine::GameObject* groups = engine::GameObject::Create("AnimationUiGroup");
    for (const bool open : {true, false}) {
      auto* group = groups->AddComponent<AnimationUiGroup>();
      group->groupName = open ? "carOpen" : "carNotOpen";
      group->animatorControllersForUi = {openControls_, lockedPanel_};
      // The states pair up by index with the controllers above: carOpen turns the controls on and
      // the locked panel off, carNotOpen the reverse.
      group->activeState = {PanelState{open}, PanelState{!open}};
    }
    garage_->animationUiGroup = groups;
  }

  void BuildLevels() {
    engine::GameObject* list = Ui(*canvas_, "Levels");
    for (const char* name : {"Level-1", "Level-2", "Level-3", "Level-2E", "Level-3E"}) {
      engine::GameObject* button = Ui(*list, name);
      // Unpressable at first, so a level that can be pressed was opened by the garage.
      button->AddComponent<engine::Button>()->SetInteractable(false);
      const std::string n = name;
      // A name ending in E goes to extraLevels, the others to levels, each list in the order
      // above.
      if (n.back() == 'E') {
        // The label names the car the extra level is for; StartLevel passes it on as
        // extraLevelCarName.
        Label(*button, "Text")->text = n == "Level-2E" ? "Car2" : "Car3";
        garage_->extraLevels.emplace_back(button);
      } else {
        garage_->levels.emplace_back(button);
      }
    }
    engine::GameObject* loading = Ui(*canvas_, "Loading");
    loading->SetActive(false);
    garage_->loadingPanel = loading;
  }

  void BuildTutorial() {
    engine::GameObject* holder = engine::GameObject::Create("Tutorial");
    // Off while its fields are filled, then on again at the end, so the tutorial wakes with its
    // panel and text in place and is ready when the garage starts.
    holder->SetActive(false);
    tutorial_ = holder->AddComponent<Tutorial>();
    engine::GameObject* panel = Ui(*canvas_, "TutorialPanel");
    panel->SetActive(false);
    tutorial_->tutorialPanel = panel;
    tutorial_->tutorialText = Label(*panel, "Text");
    holder->SetActive(true);
  }
};

}  // namespace game::test
