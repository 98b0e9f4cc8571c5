// The heads-up display's on-screen buttons driven through the event system as a finger or the
// mouse would: each presses its keyboard control on the virtual device, the car's actions respond
// as to the key, and the picture shows the held state.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input_action.h"
#include "engine/reflect/json.h"
#include "engine/reflect/read_context.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/ui_button.h"
#include "vehicle_input_bench.h"

using engine::GameObject;

namespace {

const engine::Color kWhite{1, 1, 1, 1};

engine::AssetRef<engine::Sprite> MakeSprite(const std::string& name) {
  return {"sprites/" + name, std::make_shared<engine::Sprite>(name, 1, 1, std::vector<std::uint8_t>{255, 255, 255, 255})};
}

// A 1920 × 1080 screen, so canvas units are pixels with y flipped for the pointer; the car's
// wrapper listens with both maps on.
class UIButtonTest : public testing::Test {
 protected:
  UIButtonTest() {
    engine::Canvas::SetScreenSize({1920, 1080});
    GameObject* hud = GameObject::Create("HUD");
    hud->AddComponent<engine::Canvas>();
    hud->AddComponent<engine::RectTransform>();
    hud_ = hud;
    inputs_->Car().Enable();
    inputs_->CameraController().Enable();
  }

  game::UIButton* Button(const char* name, const std::string& path, glm::vec2 centre) {
    GameObject* go = GameObject::Create(name, &hud_->transform());
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = centre;
    rt->sizeDelta = {200, 200};
    go->AddComponent<engine::Image>()->color = {0.2f, 0.4f, 0.9f, 0.5f};  // the HUD's own look
    auto* button = go->AddComponent<game::UIButton>();
    button->SetControlPathInternal(path);
    return button;
  }
  static glm::vec2 Screen(glm::vec2 canvasPoint) { return {canvasPoint.x, 1080.0f - canvasPoint.y}; }
  static engine::Image& ImageOf(game::UIButton* button) { return *button->GetComponent<engine::Image>(); }
  float Value(engine::InputAction* action) { return action->ReadFloat(); }

  vehicle_test::InputBench bench_;
  std::unique_ptr<game::CarController> inputs_ = *game::CarController::Open();
  engine::EventSystem events_;
  GameObject* hud_ = nullptr;
};

TEST_F(UIButtonTest, PressAndReleaseSendOneAndZeroAndTintDownThenPlainWhite) {
  game::UIButton* fire = Button("Fire", "<Keyboard>/e", {1700, 200});
  bench_.Frame();  // Start finds the image
  EXPECT_EQ(fire->buttonImage.get(), &ImageOf(fire));
  fire->DownColor = {1.0f, 0.3f, 0.3f, 1.0f};
  std::vector<float> fired;
  inputs_->Car().Fire()->AddPerformed([&](const engine::InputAction& a) { fired.push_back(a.ReadFloat()); });

  events_.PointerDown(0, Screen({1700, 200}));  // the mouse
  EXPECT_TRUE(fire->isPressed());
  EXPECT_EQ(ImageOf(fire).color, fire->DownColor);
  bench_.Frame();
  EXPECT_FLOAT_EQ(Value(inputs_->Car().Fire()), 1.0f);
  events_.PointerUp(0, Screen({1700, 200}));
  EXPECT_EQ(ImageOf(fire).color, kWhite);  // not the colour it had before the first press
  bench_.Frame();
  EXPECT_FLOAT_EQ(Value(inputs_->Car().Fire()), 0.0f);
  EXPECT_EQ(fired, (std::vector<float>{1.0f, 0.0f}));
}

TEST_F(UIButtonTest, WithADownImageThePicturesSwapAndTheColourStays) {
  game::UIButton* brake = Button("Brake", "<Keyboard>/space", {300, 200});
  brake->DownImage = MakeSprite("pedal_down");
  brake->UpImage = MakeSprite("pedal_up");
  bench_.Frame();
  const engine::Color before = ImageOf(brake).color;

  events_.PointerDown(3, Screen({300, 200}));
  bench_.Frame();
  EXPECT_EQ(ImageOf(brake).sprite.get(), brake->DownImage.get());
  EXPECT_FLOAT_EQ(Value(inputs_->Car().Break()), 1.0f);
  EXPECT_FLOAT_EQ(Value(inputs_->CameraController().UPDown()), 1.0f);  // the same key, both maps
  events_.PointerUp(3, Screen({300, 200}));
  bench_.Frame();
  EXPECT_EQ(ImageOf(brake).sprite.get(), brake->UpImage.get());
  EXPECT_EQ(ImageOf(brake).color, before);
  EXPECT_FLOAT_EQ(Value(inputs_->Car().Break()), 0.0f);
}

// The turbo is bound to either Shift; its button presses one side, and its release reaches the car
// as a notification with 0, as the key's does.
TEST_F(UIButtonTest, TheTurboButtonPressesShiftAndItsReleaseNotifiesZero) {
  Button("Turbo", "<Keyboard>/shift", {1700, 600});
  bench_.Frame();
  std::vector<float> turbo;
  inputs_->Car().Turbo()->AddPerformed([&](const engine::InputAction& a) { turbo.push_back(a.ReadFloat()); });
  events_.PointerDown(1, Screen({1700, 600}));
  bench_.Frame();
  bench_.Frame();
  events_.PointerUp(1, Screen({1700, 600}));
  bench_.Frame();
  EXPECT_EQ(turbo, (std::vector<float>{1.0f, 0.0f}));
}

TEST_F(UIButtonTest, TwoFingersHoldTwoButtonsAtOnce) {
  game::UIButton* gas = Button("Gas", "<Keyboard>/w", {1700, 200});
  game::UIButton* right = Button("Right", "<Keyboard>/d", {500, 200});
  bench_.Frame();
  events_.PointerDown(1, Screen({1700, 200}));
  events_.PointerDown(2, Screen({500, 200}));
  bench_.Frame();
  EXPECT_FLOAT_EQ(Value(inputs_->Car().Drive()), 1.0f);
  EXPECT_FLOAT_EQ(Value(inputs_->Car().Stering()), 1.0f);

  events_.PointerUp(2, Screen({500, 200}));
  bench_.Frame();
  EXPECT_TRUE(gas->isPressed());
  EXPECT_FALSE(right->isPressed());
  EXPECT_EQ(ImageOf(gas).color, gas->DownColor);
  EXPECT_EQ(ImageOf(right).color, kWhite);
  EXPECT_FLOAT_EQ(Value(inputs_->Car().Drive()), 1.0f);
  EXPECT_FLOAT_EQ(Value(inputs_->Car().Stering()), 0.0f);

  events_.PointerUp(1, Screen({1700, 200}));
  bench_.Frame();
  EXPECT_FLOAT_EQ(Value(inputs_->Car().Drive()), 0.0f);
}

// One button under two fingers (a thumb rolling over the pedal) stays held until the last lifts.
TEST_F(UIButtonTest, AButtonUnderTwoFingersIsHeldUntilTheLastLifts) {
  game::UIButton* gas = Button("Gas", "<Keyboard>/upArrow", {1700, 200});
  bench_.Frame();
  events_.PointerDown(1, Screen({1650, 200}));
  events_.PointerDown(2, Screen({1750, 200}));
  events_.PointerUp(1, Screen({1650, 200}));
  bench_.Frame();
  EXPECT_TRUE(gas->isPressed());
  EXPECT_FLOAT_EQ(Value(inputs_->Car().Drive()), 1.0f);
  events_.PointerUp(2, Screen({1750, 200}));
  bench_.Frame();
  EXPECT_FALSE(gas->isPressed());
  EXPECT_FLOAT_EQ(Value(inputs_->Car().Drive()), 0.0f);
}

// A thumb that slides off a steering button lets it go; back on while still down, it steers again.
TEST_F(UIButtonTest, SlidingOffReleasesAndSlidingBackPressesAgain) {
  game::UIButton* left = Button("Left", "<Keyboard>/leftArrow", {300, 200});  // x 200..400
  bench_.Frame();
  events_.PointerDown(4, Screen({300, 200}));
  events_.PointerMove(4, Screen({390, 200}));  // still on it
  bench_.Frame();
  EXPECT_FLOAT_EQ(Value(inputs_->Car().Stering()), -1.0f);

  events_.PointerMove(4, Screen({450, 200}));
  EXPECT_FALSE(left->isPressed());
  EXPECT_EQ(ImageOf(left).color, kWhite);
  bench_.Frame();
  EXPECT_FLOAT_EQ(Value(inputs_->Car().Stering()), 0.0f);

  events_.PointerMove(4, Screen({350, 200}));
  bench_.Frame();
  EXPECT_FLOAT_EQ(Value(inputs_->Car().Stering()), -1.0f);
  // Lifted off the button after sliding away: already released, nothing more is sent.
  events_.PointerMove(4, Screen({900, 700}));
  events_.PointerUp(4, Screen({900, 700}));
  bench_.Frame();
  EXPECT_FALSE(left->isPressed());
  EXPECT_FLOAT_EQ(Value(inputs_->Car().Stering()), 0.0f);
}

// The results panel covering the HUD, or a scene change, under a held finger must not leave the
// key down for whatever reads it next.
TEST_F(UIButtonTest, HidingAHeldButtonReleasesItsControl) {
  game::UIButton* gas = Button("Gas", "<Keyboard>/w", {1700, 200});
  bench_.Frame();
  events_.PointerDown(1, Screen({1700, 200}));
  bench_.Frame();
  EXPECT_FLOAT_EQ(Value(inputs_->Car().Drive()), 1.0f);
  hud_->SetActive(false);
  bench_.Frame();
  EXPECT_FLOAT_EQ(Value(inputs_->Car().Drive()), 0.0f);
  EXPECT_FALSE(bench_.input().onScreen().keyboard().IsDown("w"));
  // The finger's later release changes nothing, and the shown-again button starts released.
  events_.PointerUp(1, Screen({1700, 200}));
  hud_->SetActive(true);
  bench_.Frame();
  EXPECT_FALSE(gas->isPressed());
  EXPECT_FLOAT_EQ(Value(inputs_->Car().Drive()), 0.0f);
}

TEST_F(UIButtonTest, ChangingThePathOfAHeldButtonMovesThePress) {
  game::UIButton* button = Button("Fire", "<Keyboard>/e", {1000, 500});
  bench_.Frame();
  events_.PointerDown(1, Screen({1000, 500}));
  button->SetControlPathInternal("<Keyboard>/space");
  bench_.Frame();
  EXPECT_FLOAT_EQ(Value(inputs_->Car().Fire()), 0.0f);
  EXPECT_FLOAT_EQ(Value(inputs_->Car().Break()), 1.0f);
  events_.PointerUp(1, Screen({1000, 500}));
  bench_.Frame();
  EXPECT_FLOAT_EQ(Value(inputs_->Car().Break()), 0.0f);
}

// Scene files name the fields as the game does, the path as "m_ControlPath".
TEST_F(UIButtonTest, SceneDataSetsThePathThePicturesAndTheTint) {
  GameObject* go = GameObject::Create("Gas", &hud_->transform());
  auto* button = go->AddComponent<game::UIButton>();
  const engine::Json fields = {{"m_ControlPath", "<Keyboard>/w"},
                               {"DownColor", {0.5, 0.25, 1.0, 1.0}},
                               {"DownImage", "sprites/dot"},
                               {"UpImage", "sprites/rounded"}};
  engine::ReadContext context("scenes/Level-1.json");
  context.assets = engine::AssetRegistry::Get();
  engine::TypeRegistry::Find<game::UIButton>()->ReadFields(engine::AsValue(fields), button, context);
  context.RunDeferred();
  EXPECT_EQ(button->controlPathInternal(), "<Keyboard>/w");
  EXPECT_EQ(button->DownColor, (engine::Color{0.5f, 0.25f, 1.0f, 1.0f}));
  EXPECT_EQ(button->DownImage.path(), "sprites/dot");
  EXPECT_EQ(button->UpImage.path(), "sprites/rounded");
}

}  // namespace
