#include "app/run/autopilot.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "app/run/run_report.h"
#include "engine/app/input_feed.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/garage/garage.h"
#include "game/level/autopilot_route.h"
#include "game/level/game_manager.h"
#include "game/settings/loading_panel.h"
#include "game/state/save_keys.h"
#include "game/state/static_script.h"
#include "game/state/tutorial.h"
#include "game/ui/animator_controller_for_ui.h"
#include "sdk/ads/house_ad_page.h"
#include "sdk/pages/service_page.h"

namespace app {
namespace {

const char* const kPaths[] = {"<Keyboard>/w", "<Keyboard>/s", "<Keyboard>/a", "<Keyboard>/d", "<Keyboard>/space",
                              "<Keyboard>/shift", "<Keyboard>/e"};
constexpr int kKeys = 7;
constexpr int kAutopilotPointer = 77;  // a finger of its own, apart from the mouse and real touches
// Between two taps in the garage, as a player reads what the last one showed; the panels' slides
// take less than this.
constexpr double kGarageTapGap = 0.4;

engine::GameObject* ChildOf(engine::GameObject* parent, std::string_view path) {
  engine::Transform* child = parent != nullptr ? parent->transform().Find(path) : nullptr;
  return child != nullptr ? &child->gameObject() : nullptr;
}

bool Pressable(engine::GameObject* object) {
  const auto* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
  return button != nullptr && button->interactable() && object->activeInHierarchy();
}

// A sliding panel on screen and at rest; one still moving is left alone until it stops.
enum class PanelView { kAway, kMoving, kShown };
PanelView ViewOf(engine::GameObject* panel) {
  if (panel == nullptr || !panel->activeInHierarchy()) return PanelView::kAway;
  const auto* slide = panel->GetComponentInParent<game::AnimatorControllerForUi>();
  return slide != nullptr && slide->isSliding() ? PanelView::kMoving : PanelView::kShown;
}

bool ParseInt(const std::string& text, int& value) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9) return false;
  value = std::stoi(text);
  return true;
}

}  // namespace

void Autopilot::Hold(const char* key, bool down) {
  if (engine::InputSystem::Get() == nullptr) return;
  for (int k = 0; k < kKeys; ++k) {
    if (std::string_view(kPaths[k]).substr(11) != key) continue;
    if (held_[k] == down) return;
    held_[k] = down;
    engine::ReplayEvent press;
    press.kind = "press";
    press.name = kPaths[k];
    press.down = down;
    engine::InputFeed::Send(kSource, press);
  }
}

void Autopilot::Release() {
  for (const char* key : {"w", "s", "a", "d", "space", "shift", "e"}) Hold(key, false);
}

bool Autopilot::Tap(engine::RectTransform& button) {
  // Canvas units to the pointer's screen pixels (y down), as the window reports a touch.
  const engine::Canvas* canvas = button.GetComponentInParent<engine::Canvas>();
  const glm::vec2 screen = engine::Canvas::screenSize();
  const float scale = canvas != nullptr ? canvas->ScaleFor(screen) : 1.0f;
  const glm::vec2 centre = button.WorldRect().center() * scale;
  const glm::vec2 at{centre.x, screen.y - centre.y};
  engine::InputFeed::Send(kSource, engine::InputFeed::Pointer("pointerDown", kAutopilotPointer, at.x, at.y));
  engine::InputFeed::Send(kSource, engine::InputFeed::Pointer("pointerUp", kAutopilotPointer, at.x, at.y));
  return true;
}

void Autopilot::FindScene() {
  // Until something is found, look again every few frames (a scene has just loaded).
  if (manager_ || garage_) return;
  if (++framesSinceSearch_ < 10) return;
  framesSinceSearch_ = 0;
  manager_ = engine::GameObject::FindObjectOfType<game::GameManager>();
  garage_ = engine::GameObject::FindObjectOfType<game::Garage>();
  routeObject_ = engine::GameObject::FindObjectOfType<game::AutopilotRoute>();
}

void Autopilot::FrameStart() {
  const double now = engine::Time::time();
  FindScene();
  if (game::Garage* garage = garage_.get()) {
    PlayGarage(*garage, now);
    return;
  }
  seenGarageAt_ = -1.0;
  launched_ = false;
  game::GameManager* manager = manager_.get();
  if (manager != nullptr && manager->finish) {
    Release();
    // Leave once every line is filled and has been read for a moment, as a player would.
    if (manager->resultsComplete() && resultsAt_ < 0.0) resultsAt_ = now;
    if (resultsAt_ >= 0.0 && now - resultsAt_ > 1.5 && pressedAt_ < 0.0) {
      engine::GameObject* panel = manager->finishPanel.get();
      engine::Transform* garage = panel != nullptr ? panel->transform().Find("Garage") : nullptr;
      // Now and then the run is paid out through the rewarded advertisement, watched to the end.
      if (runs_ % kRewardedEvery == 1 && Pressable(manager->ADSButtonX2.get())) garage = &manager->ADSButtonX2->transform();
      auto* rect = garage != nullptr ? garage->gameObject().GetComponent<engine::RectTransform>() : nullptr;
      if (rect != nullptr) {
        Tap(*rect);
        pressedAt_ = now;
      }
    }
    return;
  }
  pressedAt_ = -1.0;
  resultsAt_ = -1.0;
  // A hint over the road is read and tapped away while the car goes on.
  if (now - tappedAt_ > 1.0) NextHint(now);
  engine::GameObject* car = game::StaticScript::curCarForLevel.get();
  if (car == nullptr || manager == nullptr) {
    Release();
    return;
  }
  Apply(driver_.Decide(*car, routeObject_.get(), now));
}

bool Autopilot::TapObject(engine::GameObject* object, double now) {
  auto* rect = object != nullptr ? object->GetComponent<engine::RectTransform>() : nullptr;
  if (rect == nullptr || !object->activeInHierarchy()) return false;
  Tap(*rect);
  tappedAt_ = now;
  return true;
}

bool Autopilot::NextHint(double now) {
  game::Tutorial* tutorial = game::StaticScript::tutorial.get();
  if (tutorial == nullptr || !tutorial->showing()) return false;
  return TapObject(ChildOf(tutorial->tutorialPanel.get(), "Card/Next"), now);
}

// An interstitial offers its close button when its countdown has run out; a rewarded advert over
// the garage has paid already, since its reward is what brought the garage up.
bool Autopilot::CloseAdvert(double now) {
  for (const char* name : {sdk::HouseAdPage::kInterstitialPage, sdk::HouseAdPage::kRewardedPage}) {
    sdk::ServicePage* page = sdk::ServicePage::Find(name);
    if (page == nullptr) continue;
    engine::Button* close = page->FindButton(sdk::HouseAdPage::kCloseButton);
    if (close != nullptr) TapObject(&close->gameObject(), now);
    else tappedAt_ = now;  // waiting for the countdown
    return true;
  }
  return false;
}

engine::GameObject* Autopilot::UpgradeToBuy(const game::Garage& garage) {
  const int money = engine::PlayerPrefs::GetInt(game::SaveKeys::kMoney);
  for (const char* name : kUsefulness) {
    engine::GameObject* button = ChildOf(garage.upgradeButtons.get(), name);
    engine::GameObject* price = ChildOf(button, "Price");
    const auto* text = price != nullptr ? price->GetComponent<engine::Text>() : nullptr;
    int cost = 0;
    // "Max" is no price: that upgrade is complete.
    if (text != nullptr && ParseInt(text->text, cost) && cost <= money) return button;
  }
  return nullptr;
}

// Open a car whose parts are all collected, then drive the best open one: the later in the list,
// the better the car. False when the car on show is the one to drive.
bool Autopilot::ChooseCar(game::Garage& garage, double now) {
  int shown = -1, wanted = -1, openable = -1;
  for (std::size_t i = 0; i < garage.cars.size(); ++i) {
    const engine::GameObject* car = garage.cars[i].get();
    if (car == nullptr) continue;
    if (car == garage.curCar.get()) shown = int(i);
    const bool open = engine::PlayerPrefs::GetInt(game::SaveKeys::CarKey(car->name(), game::SaveKeys::kOpen)) == 1;
    if (open) wanted = int(i);
    else if (openable < 0 && engine::PlayerPrefs::GetInt(game::SaveKeys::CarKey(car->name(), game::SaveKeys::kParts)) >= game::Garage::kPartsToOpen)
      openable = int(i);
  }
  if (openable >= 0) wanted = openable;
  if (shown < 0 || wanted < 0) return false;
  if (shown == wanted) {
    if (openable != shown) return false;
    return TapObject(ChildOf(garage.openCar.get(), "Open"), now);
  }
  engine::GameObject* canvas = &garage.upgradeButtons->transform().root().gameObject();
  return TapObject(ChildOf(canvas, wanted > shown ? "NextCar" : "PreviousCar"), now);
}

void Autopilot::ChooseLevel(game::Garage& garage, double now) {
  engine::GameObject* chosen = nullptr;
  for (const engine::Ref<engine::GameObject>& level : garage.levels)
    if (Pressable(level.get())) chosen = level.get();
  // Now and then an extra level, for the first car still locked that one gives parts of, as a
  // player saving up for the next car in line would.
  if (runs_ % kExtraLevelEvery == kExtraLevelEvery - 1) {
    for (const engine::Ref<engine::GameObject>& extra : garage.extraLevels) {
      if (!Pressable(extra.get())) continue;
      const std::string car = game::Garage::ExtraLevelCar(*extra);
      if (engine::PlayerPrefs::GetInt(game::SaveKeys::CarKey(car, game::SaveKeys::kOpen)) == 1) continue;
      chosen = extra.get();
      break;
    }
  }
  if (chosen != nullptr && TapObject(chosen, now)) {
    launched_ = true;
    ++runs_;
  }
}

// One tap at a time, each once the screen has settled: the hints first, then an open upgrade
// panel (buy while it is the upgrade to buy, else close it), then the level list, then the car,
// the upgrades and the way to the level list.
void Autopilot::PlayGarage(game::Garage& garage, double now) {
  Release();
  // The start-up loading screen holds the menu shut; the garage is looked at once it lifts.
  const auto* loading = engine::GameObject::FindObjectOfType<game::LoadingPanel>();
  if (seenGarageAt_ < 0.0 || (loading != nullptr && loading->loading())) seenGarageAt_ = now;
  if (launched_ || now - seenGarageAt_ < 1.0 || now - tappedAt_ < kGarageTapGap) return;
  if (CloseAdvert(now)) return;
  if (NextHint(now)) return;
  if (AnswerRating(garage, now)) return;
  engine::GameObject* canvas = garage.upgradeButtons ? &garage.upgradeButtons->transform().root().gameObject() : nullptr;
  engine::GameObject* levelPanel = ChildOf(canvas, "LevelPanel");
  engine::GameObject* upgradePanel = garage.upgradePanel.get();
  const PanelView upgrade = ViewOf(upgradePanel), levels = ViewOf(levelPanel);
  if (upgrade == PanelView::kMoving || levels == PanelView::kMoving) return;
  if (upgrade == PanelView::kShown) {
    engine::GameObject* open = garage.openUpgrade();
    engine::GameObject* buy = ChildOf(upgradePanel, "By");
    if (open != nullptr && open == UpgradeToBuy(garage) && Pressable(buy)) {
      const std::string car = garage.curCar ? garage.curCar->name() : std::string();
      const std::string key = game::SaveKeys::CarKey(car, open->name());
      const int before = engine::PlayerPrefs::GetInt(key);
      const int balance = engine::PlayerPrefs::GetInt(game::SaveKeys::kMoney);
      TapObject(buy, now);
      // The purchase happens within the tap; what it cost is what left the balance.
      const int level = engine::PlayerPrefs::GetInt(key);
      if (level == before + 1) {
        const int price = balance - engine::PlayerPrefs::GetInt(game::SaveKeys::kMoney);
        if (report_ != nullptr) report_->RecordPurchase(car, open->name(), level, price);
        // A replay plays the taps without the bot: what it saw them buy goes in the recording.
        engine::InputFeed::Send(kSource, engine::InputFeed::Note(kPurchaseNote, {car, open->name(), std::to_string(level),
                                                                                 std::to_string(price)}));
      }
      return;
    }
    TapObject(ChildOf(upgradePanel, "Close"), now);
    return;
  }
  if (levels == PanelView::kShown) {
    ChooseLevel(garage, now);
    return;
  }
  if (ChooseCar(garage, now)) return;
  if (engine::GameObject* button = UpgradeToBuy(garage)) {
    TapObject(button, now);
    return;
  }
  TapObject(ChildOf(canvas, "Actions/Play"), now);
}

// The rating panel, once it has slid in: a middling rating, so no store page opens in the middle
// of a career, then the reward.
bool Autopilot::AnswerRating(game::Garage& garage, double now) {
  engine::GameObject* panel = garage.ratingPanel ? &garage.ratingPanel->gameObject() : nullptr;
  if (ViewOf(panel) != PanelView::kShown) return false;
  engine::GameObject* reward = ChildOf(panel, "Card/Reward");
  if (!Pressable(reward)) return TapObject(ChildOf(panel, "Card/Star3"), now);
  // The reward is paid within the tap; what it added is what reached the balance.
  const int balance = engine::PlayerPrefs::GetInt(game::SaveKeys::kMoney);
  const bool tapped = TapObject(reward, now);
  const int paid = engine::PlayerPrefs::GetInt(game::SaveKeys::kMoney) - balance;
  if (paid != 0 && report_ != nullptr) report_->RecordReward("Rating", paid);
  if (paid != 0) engine::InputFeed::Send(kSource, engine::InputFeed::Note(kRewardNote, {"Rating", std::to_string(paid)}));
  return tapped;
}

// The driver's decision on the car's keys, pressed and let go in the order a replay has them.
void Autopilot::Apply(const DriveDecision& hands) {
  if (hands.reverse) {
    Hold("w", false);
    Hold("shift", false);
    Hold("space", false);
    Hold("s", true);
    Hold("a", hands.left);
    Hold("d", hands.right);
  } else {
    Hold("s", false);
    Hold("space", hands.brake);
    Hold("w", hands.drive);
    Hold("shift", hands.turbo);
    Hold("d", hands.right);
    Hold("a", hands.left);
  }
  Hold("e", hands.fire);
}

}  // namespace app
