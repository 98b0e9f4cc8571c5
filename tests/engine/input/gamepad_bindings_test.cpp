// The gamepad as a device of the input system: its control paths, dead zones and taps, and the
// controller's own action asset joining the car's without changing the car's bindings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input/control_path.h"
#include "engine/input/gamepad_device.h"
#include "engine/input/input_action.h"
#include "input_harness.h"

using engine::GamepadDevice;
using Control = engine::GamepadDevice::Control;

namespace {

TEST(GamepadDevice, PathsNameEveryControlAndReadSticksTriggersAndTaps) {
  for (const char* path : {"<Gamepad>/buttonSouth", "<Gamepad>/start", "<Gamepad>/dpad/up", "<Gamepad>/dpad",
                           "<Gamepad>/leftStick/x", "<Gamepad>/rightTrigger", "<Gamepad>/leftStick"}) {
    const auto parsed = engine::ControlPath::Parse(path);
    ASSERT_TRUE(parsed) << path;
    EXPECT_EQ(parsed->ToString(), path);
  }
  EXPECT_FALSE(engine::ControlPath::Parse("<Gamepad>/buttonSouthEast"));
  EXPECT_TRUE(engine::ControlPath::Parse("<gamepad>/LEFTTRIGGER"));
  EXPECT_TRUE(engine::ControlPath::Parse("<Gamepad>/dpad")->IsVector());
  EXPECT_TRUE(engine::ControlPath::Parse("<Gamepad>/buttonEast")->IsButton());
  EXPECT_FALSE(engine::ControlPath::Parse("<Gamepad>/rightTrigger")->IsButton());

  GamepadDevice pad;
  struct Case {
    Control axis;
    float raw;
    float reads;
  };
  // A worn stick's rest and a trigger's are nothing; full travel is 1; between, the rest of the
  // travel beyond the dead zone is stretched over 0..1.
  const Case cases[] = {
      {Control::kLeftStickX, 0.1f, 0.0f},   {Control::kLeftStickX, -1.0f, -1.0f}, {Control::kLeftStickX, 0.575f, 0.5f},
      {Control::kLeftStickY, 2.0f, 1.0f},   {Control::kRightTrigger, 0.05f, 0.0f}, {Control::kRightTrigger, 1.0f, 1.0f},
      {Control::kLeftTrigger, 0.55f, 0.5f}, {Control::kLeftTrigger, -1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    pad.ReleaseAll();
    pad.SetAxis(c.axis, c.raw);
    EXPECT_NEAR(pad.Read(c.axis).x, c.reads, 1e-5f) << GamepadDevice::NameOf(c.axis) << " at " << c.raw;
  }
  pad.ReleaseAll();
  pad.SetAxis(Control::kLeftStickX, 0.6f);
  pad.SetAxis(Control::kLeftStickY, 0.8f);
  EXPECT_NEAR(pad.Read(Control::kLeftStick).x, 0.6f, 1e-5f);
  EXPECT_NEAR(pad.Read(Control::kLeftStick).y, 0.8f, 1e-5f);

  // A press let go before the frame began still counts for that frame, and only that one.
  pad.SetButton(Control::kButtonSouth, true);
  pad.SetButton(Control::kButtonSouth, false);
  pad.BeginFrame();
  EXPECT_TRUE(pad.IsDown(Control::kButtonSouth));
  pad.BeginFrame();
  EXPECT_FALSE(pad.IsDown(Control::kButtonSouth));
  pad.SetButton(Control::kDpadUp, true);
  pad.SetButton(Control::kDpadRight, true);
  EXPECT_NEAR(pad.Read(Control::kDpad).x, std::sqrt(0.5f), 1e-5f);
  pad.ReleaseAll();
  pad.BeginFrame();
  EXPECT_EQ(pad.Read(Control::kDpad), glm::vec2(0.0f));
}

TEST(GamepadBindings, TheControllersAssetJoinsTheCarsWithoutTouchingItsKeys) {
  auto content = engine::Content::Open(engine::Content::DefaultRoot());
  ASSERT_TRUE(content) << content.error().what();
  auto car = engine::InputActionAsset::CopyOf((*content)->directory(), "CarController");
  ASSERT_TRUE(car) << car.error().what();
  engine::InputActionAsset& asset = **car;
  std::vector<std::size_t> before;
  for (engine::InputAction* action : asset.actions()) before.push_back(action->controlCount());
  auto pad = engine::InputActionAsset::Load(engine::Content::DefaultRoot() / "input" / "Gamepad.json");
  ASSERT_TRUE(pad) << pad.error().what();
  std::string error;
  ASSERT_TRUE(asset.AddBindingsOf(**pad, error)) << error;
  // Only the "Car" map is joined: the camera keeps its own bindings, the menus are the pad's own.
  EXPECT_EQ(asset.FindMap("Menu"), nullptr);
  EXPECT_EQ(asset.FindAction("CameraController/Mouse")->controlCount(), before[6]);
  EXPECT_EQ(asset.FindAction("Car/Stering")->controlCount(), before[0] + 1);
  EXPECT_EQ(asset.FindAction("Car/Drive")->controlCount(), before[1] + 1);

  input_test::Bench bench;
  asset.Enable();
  bench.input().gamepad().SetAxis(Control::kRightTrigger, 1.0f);
  bench.input().gamepad().SetAxis(Control::kLeftStickX, -1.0f);
  bench.Frame();
  EXPECT_EQ(asset.FindAction("Car/Drive")->ReadFloat(), 1.0f);
  EXPECT_EQ(asset.FindAction("Car/Stering")->ReadFloat(), -1.0f);
  // The keys still answer, the stronger of the two wins as between any two bindings.
  bench.input().gamepad().ReleaseAll();
  bench.Frame({input_test::Key("s", true)});
  EXPECT_EQ(asset.FindAction("Car/Drive")->ReadFloat(), -1.0f);

  // A controller asset naming an action the car lacks is refused whole.
  auto wrong = engine::InputActionAsset::Parse(R"({"name": "Pad", "maps": [{"name": "Car", "actions": [
      {"name": "Drive", "type": "Value"}, {"name": "Horn", "type": "Button"}],
      "bindings": [{"path": "<Gamepad>/rightTrigger", "action": "Drive"}, {"path": "<Gamepad>/buttonNorth", "action": "Horn"}]}]})",
                                               "Pad.json");
  ASSERT_TRUE(wrong) << wrong.error().what();
  const std::size_t drive = asset.FindAction("Car/Drive")->controlCount();
  EXPECT_FALSE(asset.AddBindingsOf(**wrong, error));
  EXPECT_NE(error.find("Car/Horn"), std::string::npos) << error;
  EXPECT_EQ(asset.FindAction("Car/Drive")->controlCount(), drive);
}

}  // namespace
