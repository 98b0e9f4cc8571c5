// A whole run and the garage played with a game controller alone, in the program's application
// (headless, the fixed frame step), from a save whose Car1 is fitted with upgrades so Level-1 goes
// quickly. A virtual SDL controller is the only input: in the garage the d-pad walks the focus to
// each button a player would press (the hints' Next, Play, Level-1) and A presses it; the pad is
// pulled out and another plugged in on the way, and the focus carries on. In the run the
// autopilot's driver is the player's hands: what it decides each frame is put on the pad's left
// stick, triggers and buttons, never on the car. On the results panel the d-pad finds the garage
// button, and back in the garage the run is paid and the level saved as finished.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/run/autopilot_driver.h"
#include "engine/app/application.h"
#include "engine/app/gamepad_input.h"
#include "engine/app/menu_navigation.h"
#include "engine/app/virtual_gamepad.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/core/subsystem.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/preference_store.h"
#include "engine/reflect/content.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "game/garage/garage.h"
#include "game/level/autopilot_route.h"
#include "game/level/game_manager.h"
#include "game/settings/loading_panel.h"
#include "game/state/save_keys.h"
#include "game/state/static_script.h"
#include "game/state/tutorial.h"
#include "game/state/upgrade_steps.h"
#include "game/ui/animator_controller_for_ui.h"
#include "game_process.h"
#include "sdk/services/local_services.h"
#include "support/focus_path.h"

namespace {

using gamepad_test::VirtualGamepad;

constexpr const char* kCar = "Car1";
constexpr const char* kLevel = "Level-1";
// Every upgrade of the car at this step (or its top one), so Level-1 is over well within its fuel.
constexpr int kFitted = 6;
// Frames a button is held, and then left up, per press: the pad's events reach the actions a
// frame after they are made.
constexpr int kHoldFrames = 3;
// Between two presses in the menus, as a player looks where the focus went.
constexpr double kMenuGap = 0.25;

engine::Button* ButtonAt(engine::GameObject* parent, std::string_view path) {
  engine::Transform* child = parent != nullptr ? parent->transform().Find(path) : nullptr;
  return child != nullptr ? child->gameObject().GetComponent<engine::Button>() : nullptr;
}

bool Settled(const engine::GameObject* panel) {
  if (panel == nullptr || !panel->activeInHierarchy()) return false;
  const auto* slide = panel->GetComponentInParent<game::AnimatorControllerForUi>();
  return slide == nullptr || !slide->isSliding();
}

// The player: looks at the screen each frame and works the pad.
class PadPlayer final : public engine::Subsystem {
 public:
  explicit PadPlayer(engine::Application& app) : app_(app), pad_(std::make_unique<VirtualGamepad>()) {}

  void FrameStart() override {
    const double now = engine::Time::time();
    // A menu press under way is finished before the next is made; the hands drive on meanwhile.
    const bool ready = Releasing();
    if (!garage_ && !manager_) Look();
    if (game::Garage* garage = garage_.get()) {
      if (ready) Garage(*garage, now);
    } else if (game::GameManager* manager = manager_.get()) {
      Run(*manager, now, ready);
    }
  }

  /// Pulled out for good, while SDL's joysticks are still up.
  void Unplug() { pad_.reset(); }

  // What the test reads afterwards.
  bool plugged() const { return pad_ && pad_->plugged(); }
  bool replugged = false;
  bool focusKeptOverReplug = false;
  int menuPresses = 0;
  int runFrames = 0;
  int hintPagesInRun = 0;
  bool finished = false;
  game::GameEndState endState = game::GameEndState::Dead;
  int totalMoney = -1;
  int timer = -1;  // the run's seconds, as its results count them
  std::int64_t moneyBefore = -1, moneyAfter = -1;
  std::string stuckAt;

 private:
  void Look() {
    garage_ = engine::GameObject::FindObjectOfType<game::Garage>();
    manager_ = engine::GameObject::FindObjectOfType<game::GameManager>();
  }

  // A press under way: the button goes up after kHoldFrames, and the next look waits as long.
  bool Releasing() {
    if (pressed_ == SDL_CONTROLLER_BUTTON_INVALID) return true;
    if (++heldFrames_ == kHoldFrames) pad_->Button(pressed_, false);
    if (heldFrames_ < 2 * kHoldFrames) return false;
    pressed_ = SDL_CONTROLLER_BUTTON_INVALID;
    return true;
  }

  void Press(SDL_GameControllerButton button, double now) {
    pad_->Button(button, true);
    pressed_ = button;
    heldFrames_ = 0;
    pressedAt_ = now;
    ++menuPresses;
  }

  // One press toward `wanted`: A once it has the focus, else the d-pad toward it. False when the
  // way there has taken far more presses than any screen of the game needs.
  bool Work(engine::Button& wanted, double now) {
    if (menuPresses > 120) {
      stuckAt = wanted.gameObject().name();
      app_.runtime().RequestQuit();
      return false;
    }
    engine::EventSystem* events = engine::EventSystem::Get();
    if (events == nullptr) return false;
    if (events->focused() == &wanted) Press(SDL_CONTROLLER_BUTTON_A, now);
    else Press(test::PushToward(events->focused(), wanted), now);
    return true;
  }

  // Pulled out with the focus on a button, and a few frames later another plugged in: the focus
  // stays where it was, and the new pad goes on moving it. True while that is under way.
  bool Replugging() {
    engine::EventSystem* events = engine::EventSystem::Get();
    if (replugged || events == nullptr) return false;
    if (replugFrames_ < 0) {
      if (events->focused() == nullptr) return false;
      focusBeforeReplug_ = engine::Ref<engine::Component>(events->focused());
      pad_->Unplug();
      replugFrames_ = 0;
      return true;
    }
    if (++replugFrames_ == 10) pad_ = std::make_unique<VirtualGamepad>();
    if (replugFrames_ < 20) return true;
    focusKeptOverReplug = focusBeforeReplug_.get() != nullptr && events->focused() == focusBeforeReplug_.get();
    replugged = true;
    return false;
  }

  void Garage(game::Garage& garage, double now) {
    const auto* loading = engine::GameObject::FindObjectOfType<game::LoadingPanel>();
    if (seenGarageAt_ < 0.0 || (loading != nullptr && loading->loading())) seenGarageAt_ = now;
    if (now - seenGarageAt_ < 1.0 || now - pressedAt_ < kMenuGap) return;
    if (finished) {
      // Back from the run: the garage has credited it.
      moneyAfter = engine::PlayerPrefs::GetInt(game::SaveKeys::kMoney);
      app_.runtime().RequestQuit();
      return;
    }
    if (Replugging()) return;
    engine::GameObject* canvas = garage.upgradeButtons ? &garage.upgradeButtons->transform().root().gameObject() : nullptr;
    engine::Transform* levels = canvas != nullptr ? canvas->transform().Find("LevelPanel") : nullptr;
    engine::GameObject* levelPanel = levels != nullptr ? &levels->gameObject() : nullptr;
    engine::Button* wanted = nullptr;
    if (game::Tutorial* tutorial = game::StaticScript::tutorial.get(); tutorial != nullptr && tutorial->showing())
      wanted = ButtonAt(tutorial->tutorialPanel.get(), "Card/Next");
    else if (Settled(levelPanel))
      wanted = ButtonAt(levelPanel, std::string("Card/") + kLevel);
    else if (levelPanel != nullptr && !levelPanel->activeInHierarchy())
      wanted = ButtonAt(canvas, "Actions/Play");
    if (wanted == nullptr) return;  // a panel still sliding
    Work(*wanted, now);
  }

  void Run(game::GameManager& manager, double now, bool ready) {
    seenGarageAt_ = -1.0;
    if (manager.finish) {
      Hands({});
      if (!manager.resultsComplete() || !ready) return;
      if (!finished) {
        finished = true;
        endState = manager.endState();
        totalMoney = manager.totalMoney;
        timer = manager.timer;
        moneyBefore = engine::PlayerPrefs::GetInt(game::SaveKeys::kMoney);
        resultsAt_ = now;
      }
      // The lines have been read: back to the garage.
      if (now - resultsAt_ < 1.5 || now - pressedAt_ < kMenuGap) return;
      if (engine::Button* garage = ButtonAt(manager.finishPanel.get(), "Garage")) Work(*garage, now);
      return;
    }
    engine::GameObject* car = game::StaticScript::curCarForLevel.get();
    if (car == nullptr) return;
    if (!route_) route_ = engine::GameObject::FindObjectOfType<game::AutopilotRoute>();
    ++runFrames;
    app::DriveDecision hands = driver_.Decide(*car, route_.get(), now);
    // A hint over the road is paged away with the d-pad and A while the car goes on; A is the
    // gun as well, so it is not fired meanwhile.
    game::Tutorial* tutorial = game::StaticScript::tutorial.get();
    if (tutorial != nullptr && tutorial->showing()) {
      hands.fire = false;
      engine::Button* next = ButtonAt(tutorial->tutorialPanel.get(), "Card/Next");
      if (ready && next != nullptr && now - pressedAt_ >= kMenuGap) {
        if (engine::EventSystem::Get()->focused() == next) ++hintPagesInRun;
        Work(*next, now);
      }
    }
    Hands(hands);
  }

  // The driver's decision on the pad: the stick full over, the triggers and buttons all or nothing.
  void Hands(const app::DriveDecision& hands) {
    pad_->Stick(SDL_CONTROLLER_AXIS_LEFTX, hands.right ? 1.0f : hands.left ? -1.0f : 0.0f);
    pad_->Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, hands.drive ? 1.0f : 0.0f);
    // The left trigger brakes, and held on once the car is slow it backs up.
    pad_->Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, hands.brake || hands.reverse ? 1.0f : 0.0f);
    pad_->Button(SDL_CONTROLLER_BUTTON_B, hands.turbo);
    // A menu press of A is held through to its end.
    pad_->Button(SDL_CONTROLLER_BUTTON_A, hands.fire || pressed_ == SDL_CONTROLLER_BUTTON_A);
  }

  engine::Application& app_;
  std::unique_ptr<VirtualGamepad> pad_;
  app::AutopilotDriver driver_;
  engine::Ref<game::Garage> garage_;
  engine::Ref<game::GameManager> manager_;
  engine::Ref<game::AutopilotRoute> route_;
  SDL_GameControllerButton pressed_ = SDL_CONTROLLER_BUTTON_INVALID;
  int heldFrames_ = 0;
  double pressedAt_ = -1.0;
  double seenGarageAt_ = -1.0;
  double resultsAt_ = -1.0;
  int replugFrames_ = -1;
  engine::Ref<engine::Component> focusBeforeReplug_;
};

TEST(GamepadRun, AControllerAlonePlaysLevelOneFromTheGarageAndBack) {
  const std::filesystem::path data = e2e::FreshDirectory("vornhaul-pad");
  engine::AppOptions options;
  options.headless = true;
  options.dataDir = data.string();
  options.seconds = 240.0;
  options.seed = 3;
  options.logLevel = engine::LogLevel::Warn;
  std::unique_ptr<sdk::LocalServices> services;
  // A headless program reads no controller of its own; the test plugs in what a windowed one has.
  std::unique_ptr<engine::GamepadInput> pads;
  std::unique_ptr<engine::MenuNavigation> menus;
  std::unique_ptr<PadPlayer> player;
  auto app = std::make_unique<engine::Application>(options);
  app->OnStarted([&](engine::Application& started) {
    sdk::LocalServicesSetup setup;
    setup.dataDir = started.dataDirectory();
    setup.remoteConfigFile = "remote_config.json";
    setup.headless = true;
    services = std::make_unique<sdk::LocalServices>(setup, started.content()->project(), started.runtime().dispatcher(),
                                                    started.runtime().random());
    // The fitted car, as bought before.
    const std::shared_ptr<const game::UpgradeSteps> steps = game::UpgradeSteps::Current();
    ASSERT_NE(steps, nullptr);
    for (std::string_view upgrade : game::UpgradeSteps::Names())
      engine::PlayerPrefs::SetInt(game::SaveKeys::CarKey(kCar, upgrade), std::min(kFitted, steps->StepsOf(upgrade)));
    pads = std::make_unique<engine::GamepadInput>();
    ASSERT_TRUE(pads->available());
    auto opened = engine::MenuNavigation::Open(started.content()->directory());
    ASSERT_TRUE(opened) << opened.error().what();
    menus = std::move(*opened);
    player = std::make_unique<PadPlayer>(started);
    ASSERT_TRUE(player->plugged()) << SDL_GetError();
    started.runtime().AddSubsystem(player.get());
    started.runtime().AddSubsystem(pads.get());
  });
  app->OnStopping([&](engine::Application& stopping) {
    if (pads) stopping.runtime().RemoveSubsystem(pads.get());
    if (player) {
      stopping.runtime().RemoveSubsystem(player.get());
      player->Unplug();
    }
    menus.reset();
    pads.reset();
    services.reset();
  });
  ASSERT_EQ(app->Run(), 0);
  // The save is written out as the program ends.
  app.reset();
  ASSERT_NE(player, nullptr);

  EXPECT_EQ(player->stuckAt, "") << "the focus never reached this button";
  EXPECT_TRUE(player->replugged);
  EXPECT_TRUE(player->focusKeptOverReplug) << "a pad pulled out and another plugged in keep the focus";
  ASSERT_TRUE(player->finished) << "the results never filled";
  EXPECT_EQ(player->endState, game::GameEndState::Finish);
  // Inside two minutes of game time (80 to 100 s as seeds go), at the headless 60 frames a second.
  EXPECT_GT(player->runFrames, 0);
  EXPECT_LT(player->runFrames, 120 * 60);
  EXPECT_LT(player->timer, 120);
  std::cout << "played: " << player->timer << " s on the run's clock, " << player->menuPresses << " presses in the menus, "
            << player->hintPagesInRun << " hint pages turned in the run\n";
  EXPECT_GE(player->hintPagesInRun, 1) << "the level's first hint was paged away with the pad";
  EXPECT_GT(player->totalMoney, 0);
  EXPECT_EQ(player->moneyAfter - player->moneyBefore, 2 * std::int64_t(player->totalMoney)) << "the garage credits the run";
  // What the program saved.
  engine::PreferenceStore saved(data);
  ASSERT_EQ(saved.Load(), engine::PreferenceStore::LoadResult::kLoaded);
  EXPECT_EQ(saved.GetInt(game::SaveKeys::kMoney), player->moneyAfter);
  EXPECT_EQ(saved.GetInt(game::SaveKeys::FinishedLevelKey(kLevel)), 1) << "the level is saved as finished";
  EXPECT_GT(saved.GetFloat(game::SaveKeys::LevelKey(game::SaveKeys::kMaxRecord, kLevel)), 0.0f);
  game::StaticScript::Reset();
  std::filesystem::remove_all(data);
}

}  // namespace
