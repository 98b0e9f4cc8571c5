/*
 * Runs the garage screen: it picks the car on show, sells upgrades, opens cars for collected parts
 * and starts levels. curCar is the hub: ActivateLastCar and SwitchCar change it, copy it to
 * StaticScript::curCar, and have the car's stats and the upgrade row reread. Progress lives in
 * PlayerPrefs under keys built from the car's object name, so the methods read the store again
 * rather than keep copies. An upgrade passes from the row to the panel to Upgrade, and its price
 * travels as label text.
 */
#include "game/garage/garage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/locale/localization.h"
#include "engine/prefs/player_prefs.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/garage/progress_bar_upgrade.h"
#include "game/level/level_launcher.h"
#include "game/services/service_start.h"
#include "game/state/cars_stats.h"
#include "game/state/save_keys.h"
#include "game/state/static_script.h"
#include "game/state/tutorial.h"
#include "game/ui/animation_ui_group.h"
#include "game/ui/animator_controller_for_ui.h"
#include "sdk/analytics/analytics.h"

namespace game {

VORNHAUL_COMPONENT(Garage, engine::Behaviour) {
  VORNHAUL_FIELD(cars);
  VORNHAUL_FIELD(allCarsPrefabs);
  VORNHAUL_FIELD(extraLevels);
  VORNHAUL_FIELD(levels);
  VORNHAUL_FIELD(curCar);
  VORNHAUL_FIELD(money);
  VORNHAUL_FIELD(fuelCount);
  VORNHAUL_FIELD(InfiniteFuel);
  VORNHAUL_FIELD(upgradeButtons);
  VORNHAUL_FIELD(upgradePanel);
  VORNHAUL_FIELD(openCar);
  VORNHAUL_FIELD(loadingPanel);
  VORNHAUL_FIELD(animationUiGroup);
  VORNHAUL_FIELD(ratingPanel);
  VORNHAUL_METHOD(SwitchCar);
  VORNHAUL_METHOD(OpenCar);
  VORNHAUL_METHOD(OpenLevelPanel);
  VORNHAUL_METHOD(StartLevel);
  VORNHAUL_METHOD(ActivateLastCar);
  VORNHAUL_METHOD(RefreshMoney);
  VORNHAUL_METHOD(AddMoney);
  VORNHAUL_METHOD(CloseUpgradePanel);
  VORNHAUL_METHOD(CloseADSPanel);
  VORNHAUL_METHOD(DeleteAllSave);
  VORNHAUL_METHOD(SetFPS);
  VORNHAUL_METHOD(RefreshUpgradeButtons);
  VORNHAUL_METHOD(OpenUpgradePanel);
  VORNHAUL_METHOD(Upgrade);
  VORNHAUL_METHOD(NotMoney);
}

namespace {

constexpr const char* kFirstStartTutorial = "Tutorial-1,Tutorial-2,Tutorial-3";
constexpr const char* kGarageTutorial = "Tutorial-5,Tutorial-6";
constexpr int kGarageFrameRate = 300;
// A price the balance does not cover, and one it does.
constexpr engine::Color kPriceShort{1.0f, 0.27f, 0.22f, 1.0f};
constexpr engine::Color kPriceCovered{1.0f, 1.0f, 1.0f, 1.0f};

engine::GameObject* Child(engine::GameObject* parent, std::string_view name) {
  if (parent == nullptr) return nullptr;
  engine::Transform* child = parent->transform().Find(name);
  return child != nullptr ? &child->gameObject() : nullptr;
}

template <class T>
T* ChildComponent(engine::GameObject* parent, std::string_view name) {
  engine::GameObject* child = Child(parent, name);
  return child != nullptr ? child->GetComponent<T>() : nullptr;
}

void Log(std::string_view event, std::initializer_list<sdk::AnalyticsParameter> parameters = {}) {
  if (sdk::Analytics* analytics = sdk::Analytics::Get()) analytics->LogEvent(event, parameters);
}

void Select(const char* tutorialName) {
  if (Tutorial* tutorial = StaticScript::tutorial.get()) tutorial->SelectTutorial(tutorialName);
}

// A price on a label: whole digits only; anything else is no price at all.
bool ParsePrice(std::string_view text, int& price) {
  // from_chars stops at the first character that is not part of the number, so the end test is
  // what rejects a label such as 1,500, of which only the 1 would be read.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), price);
  return error == std::errc() && end == text.data() + text.size();
}


}  // namespace

// The price rises evenly with each step, up to a fifth of the car's price for the last one. For a
// car at 10000 with 5 steps the share is 2000 and each step adds 400: level 0 pays 400, level 1
// pays 800, level 4 pays 2000. A level equal to the step count still gets a figure, 2400 here,
// which RefreshUpgradeButtons covers with a word.
int Garage::UpgradePrice(int carPrice, int steps, int level) {
  const int held = std::clamp(level, 0, std::max(steps, 0));
  // Left to right in 32-bit floats, each integer made a float first, as the prices always were.
  const float share = static_cast<float>(carPrice) * 0.2f;
  // A step count of 0 may reach this division: a car with a price gives infinity, which the bounds
  // below catch, and a car priced 0 gives NaN, which becomes a price of 0.
  const float perStep = share / static_cast<float>(steps);
  const float price = perStep * static_cast<float>(held + 1);
  if (std::isnan(price)) return 0;
  // Truncated toward zero; past the range of an int (a step count of 0, a huge car price) the
  // price saturates rather than wrapping into a gift.
  if (price >= 2147483648.0f) return std::numeric_limits<int>::max();
  // Both bounds are powers of two that a float holds exactly, unlike the largest int, and casting
  // a value outside the range would be undefined behaviour.
  if (price <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(price);
}

// The list in StaticScript is static and outlives this object, so it is emptied first; otherwise a
// second visit to the garage would add its groups after the old ones and shift their places.
void Garage::Awake() {
  // The screen's panel groups, in their order on the one object that carries them.
  StaticScript::animationUiGroup.clear();
  if (engine::GameObject* groups = animationUiGroup.get())
    for (AnimationUiGroup* group : groups->GetComponents<AnimationUiGroup>()) StaticScript::animationUiGroup.emplace_back(group);
  ServiceStart::ActivateSocial();
}

void Garage::Start() {
  ServiceStart::SetDefaultsAndCheckDependencies();
  engine::Time::SetTargetFrameRate(kGarageFrameRate);
  StaticScript::curLevelName.clear();
  // A missing money key marks a first start. Writing 0 creates the key, so the tutorial and the
  // seeding of the car prefabs' saved parameters are not repeated until the store is wiped.
  if (!engine::PlayerPrefs::HasKey(SaveKeys::kMoney)) {
    Select(kFirstStartTutorial);
    engine::PlayerPrefs::SetInt(SaveKeys::kMoney, 0);
    for (const engine::Ref<engine::GameObject>& prefab : allCarsPrefabs)
      if (engine::GameObject* car = prefab.get())
        if (auto* stats = car->GetComponent<CarsStats>()) stats->SetSaveParametrs();
  }
  if (engine::Text* label = fuelCount.get()) label->gameObject().SetActive(false);
  if (engine::Text* label = InfiniteFuel.get()) label->gameObject().SetActive(true);
  if (!cars.empty())
    if (engine::GameObject* first = cars.front().get())
      engine::PlayerPrefs::SetInt(SaveKeys::CarKey(first->name(), SaveKeys::kOpen), 1);
  RefreshMoney();
  // The rating panel is offered once, at the first garage start after the first level was
  // finished; without a panel in the scene the offer waits for one.
  if (engine::PlayerPrefs::HasKey(SaveKeys::FinishedLevelKey("Level-1")) &&
      !engine::PlayerPrefs::HasKey(SaveKeys::kGooglePlayReview)) {
    if (AnimatorControllerForUi* panel = ratingPanel.get()) {
      panel->OpenClosed(true);
      engine::PlayerPrefs::SetInt(SaveKeys::kGooglePlayReview, 1);
    }
  }
  if (engine::PlayerPrefs::HasKey(SaveKeys::kTutorial4)) Select(kGarageTutorial);
  ServiceStart::CountGarageStart();
  ActivateLastCar();
  // Remote values are fetched once per process; the starts after it read what was activated.
  if (!StaticScript::fetch) {
    StaticScript::fetch = true;
    ServiceStart::FetchDataAsync();
  }
}

CarsStats* Garage::CurrentStats() const {
  engine::GameObject* car = curCar.get();
  return car != nullptr ? car->GetComponent<CarsStats>() : nullptr;
}

int Garage::CarPrice() const {
  const CarsStats* stats = CurrentStats();
  return stats != nullptr ? stats->price : 0;
}

// The stored level is held between 0 and the steps the bar can show: a saved 7 on a bar of 5 reads
// as 5, and an upgrade without a bar, with 0 steps, reads as level 0.
int Garage::UpgradeLevel(std::string_view upgrade, int steps) const {
  const engine::GameObject* car = curCar.get();
  if (car == nullptr) return 0;
  const int saved = engine::PlayerPrefs::GetInt(SaveKeys::CarKey(car->name(), upgrade));
  return std::clamp(saved, 0, std::max(steps, 0));
}

void Garage::ActivateLastCar() {
  if (engine::PlayerPrefs::HasKey(SaveKeys::kLastCar)) {
    const std::string last = engine::PlayerPrefs::GetString(SaveKeys::kLastCar);
    engine::GameObject* shown = nullptr;
    for (const engine::Ref<engine::GameObject>& ref : cars) {
      engine::GameObject* car = ref.get();
      if (car == nullptr) continue;
      car->SetActive(false);
      // The first match wins, but the loop goes on so that the cars after it are hidden too.
      if (shown == nullptr && car->name() == last) shown = car;
    }
    // A save from a build with other cars may name a car this garage does not have: the first
    // car is shown then, rather than an empty turntable.
    if (shown == nullptr && !cars.empty() && cars.front()) {
      shown = cars.front().get();
      if (!warnedLastCar_) {
        warnedLastCar_ = true;
        engine::Log::Warn("garage: the last car '{}' is not in this garage; showing '{}'", last, shown->name());
      }
    }
    if (shown != nullptr) {
      shown->SetActive(true);
      curCar = shown;
    }
  } else if (!cars.empty() && cars.front()) {
    // With no last car stored, just the reference is set here: the cars' visibility stays as the
    // scene has it.
    curCar = cars.front();
  }
  StaticScript::curCar = curCar;
  if (CarsStats* stats = CurrentStats()) stats->GetSaveParametrs();
  RefreshUpgradeButtons();
}

// Steps to the neighbouring car without wrapping: with 3 cars, forward from index 2 gives 3, which
// is out of range, so the car stays. An empty neighbouring slot stops the step in the same way.
// The reference, row and stats are refreshed regardless, and so is the layout if there is a car.
void Garage::SwitchCar(bool dir) {
  engine::GameObject* current = curCar.get();
  const auto at = std::find_if(cars.begin(), cars.end(), [current](const engine::Ref<engine::GameObject>& c) {
    return c.get() == current;
  });
  if (at != cars.end()) {
    const auto index = at - cars.begin();
    const auto next = dir ? index + 1 : index - 1;
    if (next >= 0 && next < static_cast<std::ptrdiff_t>(cars.size()) && cars[static_cast<std::size_t>(next)]) {
      current->SetActive(false);
      curCar = cars[static_cast<std::size_t>(next)];
      curCar->SetActive(true);
    }
  }
  StaticScript::curCar = curCar;
  RefreshUpgradeButtons();
  CarsStats* stats = CurrentStats();
  if (stats != nullptr) stats->GetSaveParametrs();
  engine::GameObject* car = curCar.get();
  if (car == nullptr) return;
  if (engine::PlayerPrefs::GetInt(SaveKeys::CarKey(car->name(), SaveKeys::kOpen)) == 1) {
    // The layout is animated only when it changes, so moving between two open cars does not replay
    // it. The last car is stored on this branch alone, so a locked car that was merely looked at
    // does not replace it.
    if (!carOpen_) ShowOpenLayout();
    engine::PlayerPrefs::SetString(SaveKeys::kLastCar, car->name());
    return;
  }
  if (!carNotOpen_) ShowLockedLayout();
  if (auto* count = ChildComponent<engine::Text>(openCar.get(), "PartsCount"))
    count->text = std::to_string(engine::PlayerPrefs::GetInt(SaveKeys::CarKey(car->name(), SaveKeys::kParts))) + "/" +
                  std::to_string(kPartsToOpen);
}

void Garage::ShowOpenLayout() {
  carNotOpen_ = false;
  carOpen_ = true;
  StaticScript::AnimationUISystem("carOpen");
}

void Garage::ShowLockedLayout() {
  carNotOpen_ = true;
  carOpen_ = false;
  StaticScript::AnimationUISystem("carNotOpen");
}

void Garage::OpenCar() {
  engine::GameObject* car = curCar.get();
  if (car == nullptr) return;
  // The parts are a threshold here and not a payment: their count stays in the store and just the
  // open flag is written.
  if (engine::PlayerPrefs::GetInt(SaveKeys::CarKey(car->name(), SaveKeys::kParts)) < kPartsToOpen) return;
  engine::PlayerPrefs::SetInt(SaveKeys::CarKey(car->name(), SaveKeys::kOpen), 1);
  ShowOpenLayout();
  Log("OpenCar", {{"CarName", car->name()}});
}

// Makes buttons pressable and never shuts one, so locked levels rely on the state the scene gives
// them. A stored key with a level button's name opens the next button in the list and the extra
// level named after it: with Level-1 stored and Level-2 next, both Level-2 and Level-2E open.
void Garage::OpenLevelPanel() {
  const auto pressable = [](engine::GameObject* button) {
    if (button == nullptr) return;
    if (auto* b = button->GetComponent<engine::Button>()) b->SetInteractable(true);
  };
  if (!levels.empty()) pressable(levels.front().get());
  for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
    engine::GameObject* level = levels[i].get();
    engine::GameObject* next = levels[i + 1].get();
    if (level == nullptr || next == nullptr || !engine::PlayerPrefs::HasKey(level->name())) continue;
    pressable(next);
    const std::string extraName = next->name() + "E";
    for (const engine::Ref<engine::GameObject>& extra : extraLevels)
      if (extra && extra->name() == extraName) pressable(extra.get());
  }
}

// The car's name for an extra level is the text on its button, so that label is data as well as
// display: changing or translating it changes the name StartLevel stores.
std::string Garage::ExtraLevelCar(engine::GameObject& button) {
  const auto* label = ChildComponent<engine::Text>(&button, "Text");
  return label != nullptr ? label->text : std::string();
}

void Garage::StartLevel(engine::GameObject* level) {
  if (level == nullptr) return;
  StaticScript::lastGameADSActivete = false;
  if (engine::GameObject* loading = loadingPanel.get()) loading->SetActive(true);
  const std::string name = level->name();
  StaticScript::curLevelName = name;
  engine::GameObject* shown = curCar.get();
  const std::string carName = shown != nullptr ? shown->name() : std::string();
  // Swaps the garage's own car for the prefab of the same name. If none matches,
  // StaticScript::curCar keeps what it held before.
  for (const engine::Ref<engine::GameObject>& prefab : allCarsPrefabs)
    if (prefab && prefab->name() == carName) StaticScript::curCar = prefab;
  const bool extra = SaveKeys::IsExtraLevel(name);
  StaticScript::extraLevel = extra;
  // Left unchanged for an ordinary level, so the name has meaning only while extraLevel is true.
  if (extra) StaticScript::extraLevelCarName = ExtraLevelCar(*level);
  LevelLauncher::Load(name, carName);
}

void Garage::RefreshMoney() {
  if (engine::Text* label = money.get()) label->text = std::to_string(engine::PlayerPrefs::GetInt(SaveKeys::kMoney));
}

void Garage::AddMoney(int amount) {
  StaticScript::AddMoney(amount);
  RefreshMoney();
}

void Garage::CloseUpgradePanel() {
  if (CarsStats* stats = CurrentStats()) stats->ActivateAtachmentsAnim();
}

void Garage::CloseADSPanel() { Log("CloseADSPanel"); }

// This removes the money key too, so the next Start takes its first-start path.
void Garage::DeleteAllSave() { engine::PlayerPrefs::DeleteAll(); }

void Garage::SetFPS(float fps) { engine::Time::SetTargetFrameRate(static_cast<int>(fps)); }

// ---- the upgrade row and panel ----

void Garage::RefreshUpgradeButtons() {
  engine::GameObject* row = upgradeButtons.get();
  if (row == nullptr) return;
  const int carPrice = CarPrice();
  const int balance = engine::PlayerPrefs::GetInt(SaveKeys::kMoney);
  for (std::size_t i = 0; i < row->transform().childCount(); ++i) {
    engine::GameObject& button = row->transform().GetChild(i)->gameObject();
    if (button.name() == "Image") continue;
    auto* bar = ChildComponent<ProgressBarUpgrade>(&button, "Progress");
    const int steps = bar != nullptr ? bar->indicatorCount() : 0;
    // The button's object name doubles as the upgrade's key in the store, so renaming a button in
    // the scene cuts it off from the levels already bought.
    const int level = UpgradeLevel(button.name(), steps);
    const int price = UpgradePrice(carPrice, steps, level);
    if (auto* label = ChildComponent<engine::Text>(&button, "Price")) {
      label->text = std::to_string(price);
      label->color = balance < price ? kPriceShort : kPriceCovered;
      // Replaces the figure once the steps are used up. A button without a bar has 0 steps and
      // level 0, so it shows this word too, instead of a price divided by 0 steps.
      if (level == steps) label->text = "Max";
    }
    if (bar != nullptr) bar->SetLevel(level);
  }
}

// Fills the panel from the pressed button and remembers that button for Upgrade. The price is
// copied from the row's label, not worked out again, so the row has to be refreshed before this
// runs.
void Garage::OpenUpgradePanel(engine::GameObject* button) {
  engine::GameObject* panel = upgradePanel.get();
  if (button == nullptr || panel == nullptr) return;
  tempButton_ = button;
  auto* buy = ChildComponent<engine::Button>(panel, "By");
  // Only the click this panel set last is taken off; what the scene wires on the button stays.
  if (buy != nullptr) buy->onClick.RemoveAllListeners();
  if (auto* name = ChildComponent<engine::Text>(panel, "Name")) {
    const engine::Localization* texts = engine::Localization::Get();
    name->text = texts != nullptr ? texts->Translate(button->name()) : button->name();
  }
  if (auto* to = ChildComponent<engine::Text>(panel, "Description"))
    if (auto* from = ChildComponent<engine::Text>(button, "Description")) to->text = from->text;
  auto* price = ChildComponent<engine::Text>(panel, "Price");
  if (price != nullptr)
    if (auto* from = ChildComponent<engine::Text>(button, "Price")) price->text = from->text;
  auto* bar = ChildComponent<ProgressBarUpgrade>(button, "Progress");
  const int steps = bar != nullptr ? bar->indicatorCount() : 0;
  if (auto* panelBar = ChildComponent<ProgressBarUpgrade>(panel, "Progress")) {
    panelBar->SetIndicatorsLength(steps);
    panelBar->SetLevel(bar != nullptr ? bar->curLevel : 0);
  }
  if (auto* to = ChildComponent<engine::Image>(panel, "Image"))
    if (auto* from = ChildComponent<engine::Image>(button, "Image")) to->sprite = from->sprite;
  const int level = UpgradeLevel(button->name(), steps);
  int cost = 0;
  // The cost comes from the label's text, so a label that is not a bare number ends in the branch
  // for a finished upgrade even while steps remain.
  if (level < steps && price != nullptr && ParsePrice(price->text, cost)) {
    const bool covered = StaticScript::CheckMoney(cost);
    if (buy != nullptr) {
      if (covered) buy->onClick.AddListener([this] { Upgrade(); });
      else buy->onClick.AddListener([this] { NotMoney(); });
      buy->SetInteractable(covered);
    }
    price->color = covered ? kPriceCovered : kPriceShort;
  } else {
    if (price != nullptr) price->text = "MAX";
    if (buy != nullptr) buy->SetInteractable(false);
  }
  Log("OpenUpgradePanel", {{"UpgradeName", button->name()}});
}

// Sells one step of the upgrade whose panel is open. The order matters: the level is stored and
// the money spent first, the stats and the row are refreshed after that, and the panel is reopened
// last because it copies the row's new price. With a car at 10000 and 5 steps, buying level 1 for
// 400 leaves the panel offering level 2 for 800.
void Garage::Upgrade() {
  engine::GameObject* button = tempButton_.get();
  engine::GameObject* car = curCar.get();
  if (button == nullptr || car == nullptr) return;
  auto* bar = ChildComponent<ProgressBarUpgrade>(button, "Progress");
  const int steps = bar != nullptr ? bar->indicatorCount() : 0;
  const int level = UpgradeLevel(button->name(), steps);
  int cost = 0;
  const auto* price = ChildComponent<engine::Text>(upgradePanel.get(), "Price");
  // The buy button is shut at the last step and whenever the balance falls short; a click that
  // comes anyway buys nothing.
  if (level >= steps || price == nullptr || !ParsePrice(price->text, cost) || !StaticScript::CheckMoney(cost)) return;
  engine::PlayerPrefs::SetInt(SaveKeys::CarKey(car->name(), button->name()), level + 1);
  StaticScript::SpendMoney(cost);
  if (CarsStats* stats = CurrentStats()) stats->GetSaveParametrs();
  RefreshUpgradeButtons();
  RefreshMoney();
  Log("Upgrade", {{"CarName", car->name()}, {"UpgradeName", button->name()}, {"UpgradeLevel", level + 1}});
  OpenUpgradePanel(button);
}

void Garage::NotMoney() { Log("NotMoney"); }

}  // namespace game
