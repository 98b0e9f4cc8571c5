/*
 * Loads input action assets from JSON and checks the maps, actions and bindings that come out, the
 * state that each loaded copy keeps for itself, and the error that a bad asset gives. Tests that
 * need input make a Bench, load an asset, enable all or part of it, then pass events to
 * Bench::Frame and read the actions afterwards. The error tests start from one small valid JSON
 * text and break a single field at a time. Cursor and keyboard state are tested directly, without
 * an asset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/cursor.h"
#include "engine/input/input_action.h"
#include "engine/input/input_action_map.h"
#include "engine/reflect/asset_registry.h"
#include "engine/reflect/content_directory.h"
#include "engine/reflect/json.h"
#include "engine/reflect/load_error.h"
#include "engine/input/keyboard_device.h"
#include "input_harness.h"

using namespace input_test;

TEST(InputAssets, TestAssetLoadsWithItsMapsActionsAndBindings) {
  auto asset = LoadTestAsset();
  EXPECT_EQ(asset->name(), "Test");
  ASSERT_EQ(asset->maps().size(), 2u);
  EXPECT_TRUE(asset->controlSchemes().empty());
  const engine::InputActionMap* drive = asset->FindMap("Drive");
  ASSERT_NE(drive, nullptr);
  EXPECT_EQ(drive->actions().size(), 8u);
  // A composite and its parts are separate entries in this list: entry 0 is the 1DAxis itself and
  // entry 1 is its first part, which is why there are more bindings than keys.
  EXPECT_EQ(drive->bindings().size(), 16u);
  EXPECT_EQ(drive->bindings()[0].path, "1DAxis");
  EXPECT_TRUE(drive->bindings()[0].isComposite);
  EXPECT_TRUE(drive->bindings()[1].isPartOfComposite);
  const engine::InputAction* steer = drive->FindAction("Steer");
  ASSERT_NE(steer, nullptr);
  EXPECT_EQ(steer->type(), engine::InputAction::Type::kValue);
  // A composite counts as one control however many keys feed it: a and d, and the two arrows, are
  // four keys but two controls.
  EXPECT_EQ(steer->controlCount(), 2u);  // the two composites
  EXPECT_EQ(asset->FindAction("Camera/Toggle")->type(), engine::InputAction::Type::kButton);
  // The map prefix is optional: a bare action name is looked up across the asset, while
  // "Camera/Toggle" above names its map.
  EXPECT_EQ(asset->FindAction("Fire")->type(), engine::InputAction::Type::kPassThrough);
  EXPECT_EQ(asset->actions().size(), 14u);
  EXPECT_FALSE(drive->enabled());
}

TEST(InputAssets, TheAssetRegistryKnowsTheInputFolder) {
  engine::AssetRegistry registry{engine::ContentDirectory(engine::Content::DefaultRoot())};
  // LoadFile takes the path with its extension; Load takes the same path without it.
  EXPECT_TRUE(registry.LoadFile("input/Test.json").ok());
  const auto shared = *registry.Load<engine::InputActionAsset>("input/Test");
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->name(), "Test");
}

TEST(InputAssets, TwoUsersOfOneAssetHaveTheirOwnStateAndNotifications) {
  Bench bench;
  auto car = LoadTestAsset();
  auto camera = LoadTestAsset();
  std::vector<float> carFire, cameraFire;
  car->FindAction("Drive/Fire")->AddPerformed([&](const engine::InputAction& a) { carFire.push_back(a.ReadFloat()); });
  camera->FindAction("Drive/Fire")->AddPerformed([&](const engine::InputAction& a) { cameraFire.push_back(a.ReadFloat()); });
  // Both copies have a subscriber, but only this one is enabled, so the key press below must move
  // one value and leave the other at 0.
  car->FindMap("Drive")->Enable();

  bench.Frame({Key("e", true)});
  EXPECT_FLOAT_EQ(car->FindAction("Drive/Fire")->ReadFloat(), 1.0f);
  EXPECT_FLOAT_EQ(camera->FindAction("Drive/Fire")->ReadFloat(), 0.0f);
  EXPECT_EQ(carFire, (std::vector<float>{1.0f}));
  EXPECT_TRUE(cameraFire.empty());

  // Disabling one copy drops its value without a notification and leaves the other alone.
  camera->FindMap("Drive")->Enable();
  car->FindMap("Drive")->Disable();
  EXPECT_FLOAT_EQ(car->FindAction("Drive/Fire")->ReadFloat(), 0.0f);
  // A newly enabled copy picks up the key already held at its next input step.
  bench.Frame();
  bench.Frame({Key("e", false)});
  bench.Frame({Key("e", true)});
  EXPECT_EQ(carFire, (std::vector<float>{1.0f}));
  // The first 1 comes from the key still held when this copy was enabled, the 0 from its release
  // and the last 1 from the second press. The other copy keeps its single entry because its map is
  // off by then.
  EXPECT_EQ(cameraFire, (std::vector<float>{1.0f, 0.0f, 1.0f}));
  EXPECT_FALSE(car->FindMap("Drive")->enabled());
  EXPECT_TRUE(camera->FindMap("Drive")->enabled());
}

TEST(InputAssets, OneActionCanBeEnabledWithoutItsMap) {
  Bench bench;
  auto asset = LoadTestAsset();
  asset->FindAction("Drive/Brake")->Enable();
  // Both keys have other takers: space also drives Camera/Lift and e drives Drive/Fire. These stay
  // at 0 because Brake alone was enabled.
  bench.Frame({Key("space", true), Key("e", true)});
  EXPECT_FLOAT_EQ(asset->FindAction("Drive/Brake")->ReadFloat(), 1.0f);
  EXPECT_FLOAT_EQ(asset->FindAction("Drive/Fire")->ReadFloat(), 0.0f);
  EXPECT_FLOAT_EQ(asset->FindAction("Camera/Lift")->ReadFloat(), 0.0f);
}

TEST(InputAssets, OnScreenPressIsTheSameAsTheKeyForEveryActionBoundToIt) {
  Bench bench;
  auto asset = LoadTestAsset();
  asset->Enable();
  std::vector<float> fire;
  asset->FindAction("Drive/Fire")->AddPerformed([&](const engine::InputAction& a) { fire.push_back(a.ReadFloat()); });
  // The w key is bound in both maps, so one on-screen press must show in Throttle and in the y of
  // Move.
  bench.Frame({ScreenPress("<Keyboard>/w")});
  EXPECT_FLOAT_EQ(asset->FindAction("Drive/Throttle")->ReadFloat(), 1.0f);
  EXPECT_FLOAT_EQ(asset->FindAction("Camera/Move")->ReadVector().y, 1.0f);
  bench.Frame({ScreenPress("<Keyboard>/e")});
  bench.Frame({ScreenRelease("<Keyboard>/e")});
  // Fire is a PassThrough action, so the release notifies too, with 0. The w still pressed on
  // screen adds nothing here.
  EXPECT_EQ(fire, (std::vector<float>{1.0f, 0.0f}));
  // Press answers false both for a key that does not exist and for a gamepad control.
  EXPECT_FALSE(bench.input().onScreen().Press("<Keyboard>/noSuchKey"));
  EXPECT_FALSE(bench.input().onScreen().Press("<Gamepad>/buttonSouth"));
}

TEST(InputAssets, CursorStateIsWhatThePlatformReads) {
  // Cursor state is static and shared by the whole process. It is reset here so that an earlier
  // test cannot influence this one, and again at the end so that no later test starts with a
  // hidden, locked cursor.
  engine::Cursor::Reset();
  EXPECT_TRUE(engine::Cursor::visible());
  EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::kNone);
  engine::Cursor::SetVisible(false);
  engine::Cursor::SetLockState(engine::CursorLockMode::kLocked);
  EXPECT_FALSE(engine::Cursor::visible());
  EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::kLocked);
  engine::Cursor::Reset();
}

namespace {

// A small valid asset; each error case changes one thing in it.
engine::Json SmallAsset() {
  // The order of the bindings matters, since the error cases address them by index: 0 is the
  // composite, 1 its part and 2 a plain key. Binding 2 has an empty name, so an error can only
  // identify it by its id, b3.
  return engine::Json::parse(R"({
    "name": "Broken",
    "maps": [{
      "name": "Car", "id": "m1",
      "actions": [
        {"name": "Steer", "type": "Value", "id": "a1", "expectedControlType": "", "processors": "", "interactions": ""},
        {"name": "Fire", "type": "PassThrough", "id": "a2", "expectedControlType": "", "processors": "", "interactions": ""}
      ],
      "bindings": [
        {"name": "AD", "id": "b1", "path": "1DAxis", "interactions": "", "processors": "", "groups": "", "action": "Steer", "isComposite": true, "isPartOfComposite": false},
        {"name": "negative", "id": "b2", "path": "<Keyboard>/a", "interactions": "", "processors": "", "groups": "", "action": "Steer", "isComposite": false, "isPartOfComposite": true},
        {"name": "", "id": "b3", "path": "<Keyboard>/e", "interactions": "", "processors": "", "groups": "", "action": "Fire", "isComposite": false, "isPartOfComposite": false}
      ]
    }],
    "controlSchemes": []
  })");
}

// One broken field and the error expected for it. The pointer counts from the root of the JSON,
// while the expected field counts from the map: "/maps/0/bindings/2/path" is reported as object
// "Car" with field "bindings[2].path".
struct ErrorCase {
  const char* label;
  const char* pointer;  // the JSON pointer of the changed field
  const char* value;
  const char* field;    // where the error must point
  const char* names;    // what the message must name
};

}  // namespace

TEST(InputAssets, LoadErrorsNameTheAssetAndTheBinding) {
  // The unchanged asset loads, so each failure below comes from the one field that its case
  // changes.
  EXPECT_TRUE(engine::InputActionAsset::FromJson(engine::AsValue(SmallAsset()), "input/Broken.json").ok());
  const ErrorCase cases[] = {
      {"unknown key", "/maps/0/bindings/2/path", "<Keyboard>/noSuchKey", "bindings[2].path", "b3"},
      {"unknown device", "/maps/0/bindings/2/path", "<Joystick>/trigger", "bindings[2].path", "b3"},
      {"unknown gamepad control", "/maps/0/bindings/2/path", "<Gamepad>/buttonSouthEast", "bindings[2].path", "b3"},
      {"unknown part path", "/maps/0/bindings/1/path", "<Mouse>/wheel", "bindings[1].path", "'negative'"},
      {"unknown binding processor", "/maps/0/bindings/2/processors", "Clamp(min=0,max=1)", "bindings[2].processors", "b3"},
      {"unknown processor parameter", "/maps/0/bindings/2/processors", "Scale(amount=2)", "bindings[2].processors", "b3"},
      {"unknown action processor", "/maps/0/actions/1/processors", "Invert", "actions[1].processors", "'Fire'"},
      {"unknown composite", "/maps/0/bindings/0/path", "3DVector", "bindings[0].path", "'AD'"},
      {"part the composite lacks", "/maps/0/bindings/1/name", "up", "bindings[1].name", "b2"},
      {"unknown action type", "/maps/0/actions/0/type", "Toggle", "actions[0].type", "'Steer'"},
      {"binding of no action", "/maps/0/bindings/2/action", "Jump", "bindings[2].action", "'Jump'"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh copy for each case, so that changes do not add up and hide which one caused the
    // error.
    engine::Json json = SmallAsset();
    json[engine::Json::json_pointer(c.pointer)] = c.value;
    // The result is declared in the if statement so that it still exists in the else branch, where
    // the error is read from it.
    if (const auto loaded = engine::InputActionAsset::FromJson(engine::AsValue(json), "input/Broken.json"); loaded.ok()) {
      ADD_FAILURE() << "loaded";
    } else {
      const engine::LoadError& error = loaded.error();
      EXPECT_EQ(error.file(), "input/Broken.json");
      EXPECT_EQ(error.objectPath(), "Car");
      EXPECT_EQ(error.field(), c.field);
      EXPECT_NE(error.message().find(c.names), std::string::npos) << error.what();
      // The message must also quote the bad value itself, so that it can be searched for in the
      // asset.
      EXPECT_NE(error.message().find(c.value), std::string::npos) << error.what();
    }
  }
}

// "Map/Action" is how scripts find an action: a map named or numbered with the separator could never
// be found that way.
TEST(InputAssets, AMapNameOrIdWithASlashIsALoadError) {
  // Each pass breaks one of the two and leaves the other valid.
  for (const char* field : {"name", "id"}) {
    SCOPED_TRACE(field);
    engine::Json json = SmallAsset();
    json["maps"][0][field] = "Car/Camera";
    const auto loaded = engine::InputActionAsset::FromJson(engine::AsValue(json), "input/Broken.json");
    ASSERT_FALSE(loaded.ok());
    // Here the map itself is at fault, so the field counts from the root of the asset,
    // "maps[0].name", and not from inside a map as for actions and bindings.
    EXPECT_EQ(loaded.error().field(), std::string("maps[0].") + field);
    EXPECT_NE(loaded.error().message().find("cannot hold '/'"), std::string::npos) << loaded.error().what();
  }
}

TEST(InputAssets, AFailedLoadLeavesNoLiveCopyBehind) {
  // Copies held elsewhere may be alive, so the test compares with the count before the load
  // instead of with 0.
  const std::size_t before = engine::InputActionAsset::live().size();
  engine::Json json = SmallAsset();
  json["maps"][0]["bindings"][2]["path"] = "<Keyboard>/noSuchKey";
  EXPECT_FALSE(engine::InputActionAsset::FromJson(engine::AsValue(json), "input/Broken.json").ok());
  EXPECT_EQ(engine::InputActionAsset::live().size(), before);
}

// A key pressed and let go between two frames still counts for one frame: a quick tap of the
// turbo or a debug key is never lost, and the release shows in the frame after.
TEST(KeyboardDevice, ATapShorterThanAFrameCountsForOneFrame) {
  // Both SetKey calls come before the first BeginFrame. That call shows the key as down although
  // it is already released, and the second one lets the release through.
  engine::KeyboardDevice keys;
  keys.SetKey("e", true);
  keys.SetKey("e", false);
  EXPECT_FALSE(keys.IsDown("e")) << "not before the frame begins";
  keys.BeginFrame();
  EXPECT_TRUE(keys.IsDown("e"));
  // Reading by key index must agree with the lookup by name: 1 while the key counts as down.
  EXPECT_EQ(keys.Read(engine::KeyboardDevice::KeyIndex("e")), 1.0f);
  keys.BeginFrame();
  EXPECT_FALSE(keys.IsDown("e"));
  // A held key is unaffected by frames passing.
  keys.SetKey("w", true);
  keys.BeginFrame();
  keys.BeginFrame();
  EXPECT_TRUE(keys.IsDown("w"));
  // This press has already been seen by a frame, so the release applies at once, without another
  // BeginFrame. Only a press that no frame has seen yet holds its release back.
  keys.SetKey("w", false);
  EXPECT_FALSE(keys.IsDown("w")) << "let go after it was held through a frame";
}
