// Game controllers through SDL's virtual joysticks, headless: a pad drives the real car and fires,
// the first one connected plays and one pulled out lets go of all it held, and the d-pad and A
// work a screen's buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/gamepad_input.h"
#include "engine/app/menu_navigation.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_action.h"
#include "engine/input/input_system.h"
#include "engine/reflect/content.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/app/virtual_gamepad.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_drive_fixture.h"

using gamepad_test::VirtualGamepad;

namespace {

TEST(Gamepad, DrivesTheCarWithTheTriggersSteersWithTheStickAndFiresWithA) {
  vehicle_test::DriveBench bench;
  engine::GamepadInput pads;
  ASSERT_TRUE(pads.available());
  bench.runtime().AddSubsystem(&pads);
  VirtualGamepad pad;
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  // As a weapon listens to its own copy of the actions.
  auto weapon = game::CarController::Open();
  ASSERT_TRUE(weapon) << weapon.error().what();
  (*weapon)->Car().Enable();
  std::vector<float> fire;
  (*weapon)->Car().Fire()->AddPerformed([&](const engine::InputAction& a) { fire.push_back(a.ReadFloat()); });
  bench.Steps(5);
  EXPECT_EQ(pads.playing(), pad.id());
  const game::CarActions car = bench.control().inputs->Car();
  EXPECT_EQ(car.Drive()->ReadFloat(), 0.0f);  // triggers at rest are no throttle

  pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
  pad.Stick(SDL_CONTROLLER_AXIS_LEFTX, 1.0f);
  bench.Seconds(3.0);
  EXPECT_FLOAT_EQ(car.Drive()->ReadFloat(), 1.0f);
  EXPECT_FLOAT_EQ(car.Stering()->ReadFloat(), 1.0f);
  EXPECT_GT(bench.Speed(), 3.0f);
  pad.Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.05f);  // inside the dead zone: straight on
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  pad.Button(SDL_CONTROLLER_BUTTON_B, true);
  bench.Steps(3);
  EXPECT_EQ(car.Stering()->ReadFloat(), 0.0f);
  EXPECT_EQ(car.Fire()->ReadFloat(), 1.0f);
  EXPECT_EQ(car.Turbo()->ReadFloat(), 1.0f);
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
  bench.Steps(3);
  EXPECT_EQ(fire, (std::vector<float>{1.0f, 0.0f}));

  // The left trigger brakes the car and then backs it up.
  pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
  pad.Button(SDL_CONTROLLER_BUTTON_B, false);
  pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0f);
  bench.Seconds(6.0);
  EXPECT_FLOAT_EQ(car.Drive()->ReadFloat(), -1.0f);
  EXPECT_LT(bench.Speed(), -0.5f);
  // The keyboard still drives alongside.
  pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.0f);
  bench.Key("w", true);
  bench.Steps(3);
  EXPECT_EQ(car.Drive()->ReadFloat(), 1.0f);
  bench.runtime().RemoveSubsystem(&pads);
}

TEST(Gamepad, TheFirstConnectedPlaysAndOnePulledOutLetsGoOfAllItHeld) {
  vehicle_test::DriveBench bench;
  engine::GamepadInput pads;
  bench.runtime().AddSubsystem(&pads);
  bench.Steps(3);
  EXPECT_EQ(pads.playing(), -1);
  // Plugged in while the game runs.
  VirtualGamepad first;
  bench.Steps(2);
  EXPECT_EQ(pads.playing(), first.id());
  VirtualGamepad second;
  bench.Steps(2);
  EXPECT_EQ(pads.connectedCount(), 2);
  EXPECT_EQ(pads.playing(), first.id());
  const game::CarActions car = bench.control().inputs->Car();
  second.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
  bench.Steps(3);
  EXPECT_EQ(car.Drive()->ReadFloat(), 0.0f);  // the waiting pad has no say
  second.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);

  first.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
  first.Stick(SDL_CONTROLLER_AXIS_LEFTX, -1.0f);
  first.Button(SDL_CONTROLLER_BUTTON_A, true);
  first.Button(SDL_CONTROLLER_BUTTON_B, true);
  bench.Seconds(2.0);
  ASSERT_EQ(car.Drive()->ReadFloat(), 1.0f);
  ASSERT_EQ(car.Fire()->ReadFloat(), 1.0f);
  const float speed = bench.Speed();
  EXPECT_GT(speed, 3.0f);
  first.Unplug();  // with the trigger, the stick and both buttons held
  bench.Steps(3);
  EXPECT_EQ(car.Drive()->ReadFloat(), 0.0f);
  EXPECT_EQ(car.Stering()->ReadFloat(), 0.0f);
  EXPECT_EQ(car.Fire()->ReadFloat(), 0.0f);
  EXPECT_EQ(car.Turbo()->ReadFloat(), 0.0f);
  bench.Seconds(2.0);
  EXPECT_LT(bench.Speed(), speed);  // rolling out, not driven on
  // The other pad takes over.
  EXPECT_EQ(pads.playing(), second.id());
  second.Button(SDL_CONTROLLER_BUTTON_A, true);
  bench.Steps(3);
  EXPECT_EQ(car.Fire()->ReadFloat(), 1.0f);
  second.Unplug();
  bench.Steps(2);
  EXPECT_EQ(pads.playing(), -1);
  EXPECT_EQ(car.Fire()->ReadFloat(), 0.0f);
  bench.runtime().RemoveSubsystem(&pads);
}

// A 1920 × 1080 screen, so canvas units are pixels.
class GamepadMenuTest : public testing::Test {
 protected:
  GamepadMenuTest() : content_(*engine::Content::Open(engine::Content::DefaultRoot())) {
    engine::Canvas::SetScreenSize({1920, 1080});
    runtime_.AddSubsystem(&pads_);
    runtime_.AddSubsystem(&input_);
    auto menus = engine::MenuNavigation::Open(content_->directory());
    EXPECT_TRUE(menus) << menus.error().what();
    if (menus) menus_ = std::move(*menus);
    canvas_ = Canvas("Garage", 0);
  }
  ~GamepadMenuTest() override {
    runtime_.RemoveSubsystem(&input_);
    runtime_.RemoveSubsystem(&pads_);
  }
  engine::Canvas* Canvas(const char* name, int order) {
    engine::GameObject* go = engine::GameObject::Create(name);
    auto* c = go->AddComponent<engine::Canvas>();
    c->sortingOrder = order;
    go->AddComponent<engine::RectTransform>();
    return c;
  }
  engine::Button* Button(engine::Canvas* canvas, const std::string& name, glm::vec2 centre, bool clicks = true) {
    engine::GameObject* go = engine::GameObject::Create(name, &canvas->transform());
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = centre;
    rt->sizeDelta = {200, 100};
    auto* image = go->AddComponent<engine::Image>();
    auto* button = go->AddComponent<engine::Button>();
    button->targetGraphic = image;
    if (clicks) button->onClick.AddListener([this, name] { clicked_.push_back(name); });
    return button;
  }
  void Tap(SDL_GameControllerButton button) {
    pad_.Button(button, true);
    runtime_.RunFrames(2);
    pad_.Button(button, false);
    runtime_.RunFrames(2);
  }
  std::string Focused() {
    engine::Component* f = events_.focused();
    return f != nullptr ? f->gameObject().name() : "";
  }

  engine::Runtime runtime_;
  std::unique_ptr<engine::Content> content_;
  engine::InputSystem input_;
  engine::GamepadInput pads_;
  engine::EventSystem events_;
  std::unique_ptr<engine::MenuNavigation> menus_;
  engine::Canvas* canvas_ = nullptr;
  VirtualGamepad pad_;
  std::vector<std::string> clicked_;
};

TEST_F(GamepadMenuTest, TheDpadMovesTheHighlightedFocusAndAPressesTheFocusedButton) {
  engine::Button* play = Button(canvas_, "Play", {300, 800});
  engine::Button* shop = Button(canvas_, "Shop", {900, 800});
  Button(canvas_, "Cars", {300, 300});
  Button(canvas_, "Pedal", {1500, 800}, false);  // holds a control, has no click: never focused
  engine::Button* covered = Button(canvas_, "Covered", {1500, 300});
  engine::Canvas* popup = Canvas("Popup", 5);
  engine::GameObject* sheet = engine::GameObject::Create("Sheet", &popup->transform());
  auto* rt = sheet->AddComponent<engine::RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->anchoredPosition = {1500, 300};
  rt->sizeDelta = {400, 400};
  sheet->AddComponent<engine::Image>();
  runtime_.RunFrames(2);
  ASSERT_EQ(pads_.playing(), pad_.id());

  Tap(SDL_CONTROLLER_BUTTON_A);  // nothing focused yet: nothing pressed
  EXPECT_TRUE(clicked_.empty());
  Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // the first press finds the top-left button
  EXPECT_EQ(Focused(), "Play");
  EXPECT_EQ(play->targetGraphic->color, play->focusedColor);
  Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(Focused(), "Shop");
  EXPECT_EQ(play->targetGraphic->color, play->normalColor);
  EXPECT_EQ(shop->targetGraphic->color, shop->focusedColor);
  Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);  // past the pedal there is nothing to the right
  EXPECT_EQ(Focused(), "Shop");
  Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(Focused(), "Cars");
  // Straight to the right lies the button the popup covers: the focus skips it for the next one
  // that way.
  Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(Focused(), "Shop");
  Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(Focused(), "Cars");
  Tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(clicked_, (std::vector<std::string>{"Cars"}));

  // The popup goes: the button it hid can take the focus.
  popup->gameObject().SetActive(false);
  Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(Focused(), "Covered");
  // A button that stops being pressable loses the focus, and A presses nothing.
  covered->SetInteractable(false);
  Tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(clicked_, (std::vector<std::string>{"Cars"}));
  EXPECT_EQ(Focused(), "");
  Tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
  EXPECT_EQ(Focused(), "Play");
}

TEST_F(GamepadMenuTest, StartIsTheSettingsActionOfTheMenuMap) {
  auto asset = engine::InputActionAsset::CopyOf(content_->directory(), engine::MenuNavigation::kAssetName);
  ASSERT_TRUE(asset) << asset.error().what();
  engine::InputAction* settings = (*asset)->FindAction(engine::MenuNavigation::kSettings);
  ASSERT_NE(settings, nullptr);
  settings->map().Enable();
  int opened = 0;
  settings->AddPerformed([&](const engine::InputAction&) { ++opened; });
  runtime_.RunFrames(2);
  pad_.Button(SDL_CONTROLLER_BUTTON_START, true);
  runtime_.RunFrames(5);  // held: once
  pad_.Button(SDL_CONTROLLER_BUTTON_START, false);
  runtime_.RunFrames(2);
  EXPECT_EQ(opened, 1);
}

}  // namespace
