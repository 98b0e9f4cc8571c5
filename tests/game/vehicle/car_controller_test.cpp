// The control actions as the driving model, the weapons and the free camera see them: the game's
// own asset read through CarController, keys and mouse pressed on the input system's devices, and
// values and notifications checked after the engine's input step.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/input_action.h"
#include "engine/input/input_action_asset.h"
#include "engine/input/input_action_map.h"
#include "engine/reflect/asset_registry.h"
#include "engine/reflect/json.h"
#include "engine/reflect/load_error.h"
#include "game/vehicle/car_controller.h"
#include "vehicle_input_bench.h"

using vehicle_test::InputBench;

namespace {

// 8-4-4-4-12 lower-case hexadecimal digits.
bool IsGuid(const std::string& text) {
  // The fixed dash positions in the loop hold only for this length: 8+4+4+4+12 digits and 4 dashes
  // make 36. An empty string fails here.
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    // At indexes 8, 13, 18 and 23 the character must be a dash, and anywhere else a digit or a to
    // f, so an upper-case 'A' or a dash out of place is refused.
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Gives the "Map/Action" form, such as "Car/Fire", that the tables below use as keys and that
// FindAction takes.
std::string PathOf(const engine::InputAction& action) { return action.map().name() + "/" + action.name(); }

// What the player does before one frame.
struct Input {
  // The kind decides which of the other fields Apply reads: key and down for kKey, down for
  // kRightButton, both parts of amount for kDelta, and amount.y for kScroll.
  enum class Kind { kKey, kRightButton, kDelta, kScroll };
  Kind kind = Kind::kKey;
  std::string key;
  bool down = true;
  glm::vec2 amount{0.0f};
};
Input Key(std::string key, bool down = true) { return {Input::Kind::kKey, std::move(key), down, {}}; }
Input RightButton(bool down) { return {Input::Kind::kRightButton, "", down, {}}; }
Input Delta(float x, float y) { return {Input::Kind::kDelta, "", true, {x, y}}; }
Input Scroll(float y) { return {Input::Kind::kScroll, "", true, {0.0f, y}}; }

// Changes device state only. The actions are read after the caller's next bench.Frame(), so
// several inputs applied before one frame count as simultaneous.
void Apply(InputBench& bench, const Input& input) {
  switch (input.kind) {
    case Input::Kind::kKey: bench.Keys({input.key}, input.down); break;
    case Input::Kind::kRightButton: bench.input().mouse().SetButton("rightButton", input.down); break;
    case Input::Kind::kDelta: bench.input().mouse().AddDelta(input.amount); break;
    case Input::Kind::kScroll: bench.input().mouse().AddScroll(input.amount.y); break;
  }
}

// Compares with a tolerance because values such as 0.70710678 and 120 times 0.001 are rounded
// floats. Actions with a single value are compared here too: the value is in x and y is expected
// to be 0.
void ExpectVec(glm::vec2 actual, glm::vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}

// Every action of both maps, enabled, read after one frame with the inputs held. Actions a case
// does not name must read 0, so a key bound to the wrong action shows up too.
TEST(CarControllerValues, EveryBoundKeyAndMouseControlGivesItsActionsTheirValues) {
  // One row presses everything in held before a single frame. The keys of expected are PathOf
  // strings, and a misspelt key would show up as a value that was expected to be 0.
  struct Case {
    const char* what;
    std::vector<Input> held;
    std::map<std::string, glm::vec2> expected;
  };
  // One over the square root of two. W and D together give (1, 1), which is scaled to (d, d), so a
  // diagonal is no longer than a single direction.
  const float d = 0.70710678f;
  // An empty expected map is a real check: opposite keys give -1 + 1 = 0, and an unbound key must
  // leave every action at 0. In the Space and left Ctrl row both bindings have magnitude 1, so the
  // result depends on the binding order that the asset test pins down.
  const std::vector<Case> cases = {
      {"nothing held", {}, {}},
      {"A", {Key("a")}, {{"Car/Stering", {-1, 0}}, {"CameraController/Camera", {-1, 0}}}},
      {"D", {Key("d")}, {{"Car/Stering", {1, 0}}, {"CameraController/Camera", {1, 0}}}},
      {"left arrow", {Key("leftArrow")}, {{"Car/Stering", {-1, 0}}}},
      {"right arrow", {Key("rightArrow")}, {{"Car/Stering", {1, 0}}}},
      {"A and D cancel", {Key("a"), Key("d")}, {}},
      {"W", {Key("w")}, {{"Car/Drive", {1, 0}}, {"CameraController/Camera", {0, 1}}}},
      {"S", {Key("s")}, {{"Car/Drive", {-1, 0}}, {"CameraController/Camera", {0, -1}}}},
      {"up arrow", {Key("upArrow")}, {{"Car/Drive", {1, 0}}}},
      {"down arrow", {Key("downArrow")}, {{"Car/Drive", {-1, 0}}}},
      {"W and D: throttle, steer, and a diagonal of length 1",
       {Key("w"), Key("d")},
       {{"Car/Drive", {1, 0}}, {"Car/Stering", {1, 0}}, {"CameraController/Camera", {d, d}}}},
      {"Space: brake and up", {Key("space")}, {{"Car/Break", {1, 0}}, {"CameraController/UPDown", {1, 0}}}},
      {"left Shift", {Key("leftShift")}, {{"Car/Turbo", {1, 0}}}},
      {"right Shift", {Key("rightShift")}, {{"Car/Turbo", {1, 0}}}},
      {"E", {Key("e")}, {{"Car/Fire", {1, 0}}}},
      {"left Ctrl: down", {Key("leftCtrl")}, {{"CameraController/UPDown", {-1, 0}}}},
      {"right Ctrl is not bound", {Key("rightCtrl")}, {}},
      {"Space and left Ctrl: the first binding wins the tie",
       {Key("space"), Key("leftCtrl")},
       {{"Car/Break", {1, 0}}, {"CameraController/UPDown", {1, 0}}}},
      {"mouse movement passes unchanged", {Delta(7.5f, -3.0f)}, {{"CameraController/Mouse", {7.5f, -3.0f}}}},
      {"small mouse movement", {Delta(0.25f, 0.5f)}, {{"CameraController/Mouse", {0.25f, 0.5f}}}},
      {"wheel up, times 0.001", {Scroll(120.0f)}, {{"CameraController/Scroller", {0.12f, 0}}}},
      {"wheel down", {Scroll(-240.0f)}, {{"CameraController/Scroller", {-0.24f, 0}}}},
      {"right mouse button", {RightButton(true)}, {{"CameraController/ControllEnabled", {1, 0}}}},
      {"an unbound key", {Key("q")}, {}},
  };

  // The bench has to exist before Open(): the last test in this file opens without one and gets a
  // load error. It is shared by all rows, so the loop has to clear the devices itself.
  InputBench bench;
  const std::unique_ptr<game::CarController> inputsOwner = *game::CarController::Open();
  game::CarController& inputs = *inputsOwner;
  // Both maps go on because an action in a disabled map reads 0, which would hide a key bound to
  // the wrong action there.
  inputs.Car().Enable();
  inputs.CameraController().Enable();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Releases whatever the previous row held and runs a frame on the idle devices, so the actions
    // are back at rest before the new inputs arrive. Without it the held keys would add up from
    // row to row.
    bench.input().keyboard().ReleaseAll();
    bench.input().mouse().Reset();
    bench.Frame();
    for (const Input& input : c.held) Apply(bench, input);
    bench.Frame();
    for (const engine::InputAction* action : inputs.GetEnumerator()) {
      // For the row "W", Car/Drive is found and must be (1, 0), while Car/Fire is not found and
      // must be (0, 0).
      const auto it = c.expected.find(PathOf(*action));
      ExpectVec(action->ReadVector(), it != c.expected.end() ? it->second : glm::vec2(0.0f), PathOf(*action));
    }
  }
}

// The users hear actions through performed notifications; each step is one frame.
TEST(CarControllerValues, PerformedNotificationsFollowEachActionsKind) {
  // Each inner vector of frames is applied before one frame, and an empty one is a frame in which
  // nothing changes. notified lists the values in the order the callback must see them.
  struct Case {
    const char* action;
    std::vector<std::vector<Input>> frames;
    std::vector<glm::vec2> notified;
  };
  // The expected lists follow the action types checked in the asset test: the pass-through actions
  // here also notify when they fall back to 0, the value and button ones do not. For Car/Turbo the
  // four frames are press, hold, release and idle. Holding and idling add nothing, which leaves 1
  // and 0. For Car/Stering, A is swapped for D within one frame, so -1 is followed directly by 1.
  const std::vector<Case> cases = {
      // The car's turbo stops at once: the release is a notification with 0.
      {"Car/Turbo", {{Key("leftShift")}, {}, {Key("leftShift", false)}, {}}, {{1, 0}, {0, 0}}},
      {"Car/Fire", {{Key("e")}, {Key("e", false)}, {Key("e")}}, {{1, 0}, {0, 0}, {1, 0}}},
      // Steering and the brake are read each physics step; their return to 0 is no notification.
      {"Car/Break", {{Key("space")}, {Key("space", false)}}, {{1, 0}}},
      {"Car/Stering", {{Key("a")}, {Key("a", false), Key("d")}, {Key("d", false)}}, {{-1, 0}, {1, 0}}},
      {"CameraController/ControllEnabled",
       {{RightButton(true)}, {}, {RightButton(false)}, {RightButton(true)}},
       {{1, 0}, {1, 0}}},
      {"CameraController/UPDown",
       {{Key("space")}, {Key("space", false)}, {Key("leftCtrl")}, {Key("leftCtrl", false)}},
       {{1, 0}, {0, 0}, {-1, 0}, {0, 0}}},
      {"CameraController/Camera", {{Key("w")}, {Key("a")}, {Key("w", false), Key("a", false)}},
       {{0, 1}, {-0.70710678f, 0.70710678f}, {0, 0}}},
      // Movement and scroll last one frame: the next frame's 0 is heard too.
      {"CameraController/Mouse", {{Delta(4, 2)}, {}, {}}, {{4, 2}, {0, 0}}},
      {"CameraController/Scroller", {{Scroll(120)}, {}}, {{0.12f, 0}, {0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    // A new bench and wrapper for each row, so that no held key or earlier callback can add to the
    // list.
    InputBench bench;
    const std::unique_ptr<game::CarController> inputsOwner = *game::CarController::Open();
    game::CarController& inputs = *inputsOwner;
    inputs.Car().Enable();
    inputs.CameraController().Enable();
    std::vector<glm::vec2> notified;
    // Listens to the named action alone, although both maps are on and a key such as Space drives
    // an action in each. The value is copied inside the callback because later frames change what
    // the action reads.
    inputs.asset()->FindAction(c.action)->AddPerformed(
        [&](const engine::InputAction& a) { notified.push_back(a.ReadVector()); });
    for (const std::vector<Input>& frame : c.frames) {
      for (const Input& input : frame) Apply(bench, input);
      bench.Frame();
    }
    // The loop below indexes both lists by the same i, so their lengths must agree first. A
    // mismatch ends the whole test, and later rows do not run.
    ASSERT_EQ(notified.size(), c.notified.size());
    for (std::size_t i = 0; i < notified.size(); ++i) ExpectVec(notified[i], c.notified[i], "notification " + std::to_string(i));
  }
}

// The car and the free camera each make a wrapper; one's map switches leave the other's alone,
// and the W, S, A, D keys reach both while both are on.
TEST(CarControllerWrappers, EachWrapperHasItsOwnEnabledMapsAndNotifications) {
  // Both wrappers listen to the same devices, so any difference between them must come from their
  // own maps.
  InputBench bench;
  const std::unique_ptr<game::CarController> carOwner = *game::CarController::Open();
  game::CarController& car = *carOwner;
  const std::unique_ptr<game::CarController> cameraOwner = *game::CarController::Open();
  game::CarController& camera = *cameraOwner;
  EXPECT_NE(car.asset(), camera.asset());
  // A new wrapper starts with its maps off. Its user has to enable a map before the actions in it
  // respond.
  EXPECT_FALSE(car.Car().enabled());
  EXPECT_FALSE(car.CameraController().enabled());
  car.Car().Enable();
  camera.CameraController().Enable();
  // The camera's wrapper subscribes to Fire while its Car map is still off. The callback must stay
  // silent for now and start working when the map is enabled further down, without subscribing
  // again.
  std::vector<float> carFire, cameraFire;
  car.Car().Fire()->AddPerformed([&](const engine::InputAction& a) { carFire.push_back(a.ReadFloat()); });
  camera.Car().Fire()->AddPerformed([&](const engine::InputAction& a) { cameraFire.push_back(a.ReadFloat()); });

  // One frame covers both readings of the same keys: W and A are drive 1 and steer -1 for the car,
  // and the diagonal (-1, 1) scaled to length 1 for the camera.
  bench.Keys({"w", "a", "e"}, true);
  bench.Frame();
  EXPECT_FLOAT_EQ(car.Car().Drive()->ReadFloat(), 1.0f);
  EXPECT_FLOAT_EQ(car.Car().Stering()->ReadFloat(), -1.0f);
  ExpectVec(camera.CameraController().Camera()->ReadVector(), {-0.70710678f, 0.70710678f}, "camera");
  // Each reads only the map it enabled.
  ExpectVec(car.CameraController().Camera()->ReadVector(), {0, 0}, "the car's camera map");
  EXPECT_FLOAT_EQ(camera.Car().Drive()->ReadFloat(), 0.0f);
  EXPECT_EQ(carFire, std::vector<float>{1.0f});
  EXPECT_TRUE(cameraFire.empty());

  // The camera switched off (its object inactive): the car keeps driving on the same keys.
  camera.CameraController().Disable();
  EXPECT_FALSE(camera.CameraController().enabled());
  // Only A goes up. W and E stay held, so drive must remain 1 while steering falls to 0.
  bench.Keys({"a"}, false);
  bench.Frame();
  EXPECT_FLOAT_EQ(car.Car().Drive()->ReadFloat(), 1.0f);
  EXPECT_FLOAT_EQ(car.Car().Stering()->ReadFloat(), 0.0f);
  // W is still down and would give (0, 1) in an enabled map, so this zero comes from the disabling
  // and not from the keys.
  ExpectVec(camera.CameraController().Camera()->ReadVector(), {0, 0}, "disabled camera");

  // And the other way round: a car whose map is off no longer hears fire, the camera's copy does.
  car.Car().Disable();
  camera.Car().Enable();
  // E has been down since the first step, so it must go up for one frame before it can count as a
  // new press. The maps are switched before that release, so the car's list gets no 0 from it. The
  // camera's copy, which had not yet been at 1, gets none either.
  bench.Keys({"e"}, false);
  bench.Frame();
  bench.Keys({"e"}, true);
  bench.Frame();
  EXPECT_EQ(carFire, std::vector<float>{1.0f});
  // Exactly one entry: the press after the map was enabled. The first press of E, made while this
  // map was off, is not delivered late.
  EXPECT_EQ(cameraFire, (std::vector<float>{1.0f}));
  EXPECT_FLOAT_EQ(car.Car().Drive()->ReadFloat(), 0.0f);
  // W was pressed long before this map was enabled, yet the action reads it: a key already held
  // counts once its map is on.
  EXPECT_FLOAT_EQ(camera.Car().Drive()->ReadFloat(), 1.0f);
}

// Pins the enumeration order, the car's actions before the camera's, and checks that each accessor
// returns its own action. The spellings are part of the contract, since Parse looks the names up
// exactly.
TEST(CarControllerWrappers, TheViewsNameTheWrappersOwnMapsAndActions) {
  InputBench bench;
  const std::unique_ptr<game::CarController> inputsOwner = *game::CarController::Open();
  game::CarController& inputs = *inputsOwner;
  const std::vector<engine::InputAction*> all = inputs.GetEnumerator();
  std::vector<std::string> names;
  for (const engine::InputAction* a : all) names.push_back(PathOf(*a));
  EXPECT_EQ(names, (std::vector<std::string>{"Car/Stering", "Car/Drive", "Car/Break", "Car/Turbo", "Car/Fire",
                                             "CameraController/Camera", "CameraController/Mouse",
                                             "CameraController/ControllEnabled", "CameraController/UPDown",
                                             "CameraController/Scroller"}));
  game::CarActions car = inputs.Car();
  game::CameraControllerActions camera = inputs.CameraController();
  // Compares pointers, so the view must refer to this wrapper's own map and not to an equal one
  // from another asset.
  EXPECT_EQ(car.Get(), inputs.asset()->FindMap("Car"));
  EXPECT_EQ(camera.Get(), inputs.asset()->FindMap("CameraController"));
  const std::vector<engine::InputAction*> viewed = {car.Stering(),       car.Drive(),         car.Break(),
                                                    car.Turbo(),         car.Fire(),          camera.Camera(),
                                                    camera.Mouse(),      camera.ControllEnabled(), camera.UPDown(),
                                                    camera.Scroller()};
  // Compares the action objects themselves in order. Two accessors swapped by mistake, say Turbo
  // and Fire, would fail here even though both return valid actions.
  EXPECT_EQ(viewed, all);
}

TEST(CarControllerWrappers, DisposeDestroysTheAssetAndLeavesNothingToRead) {
  InputBench bench;
  // The counts are compared with this baseline, so assets that are already alive do not disturb
  // the test.
  const std::size_t before = engine::InputActionAsset::live().size();
  const std::unique_ptr<game::CarController> inputsOwner = *game::CarController::Open();
  game::CarController& inputs = *inputsOwner;
  EXPECT_EQ(engine::InputActionAsset::live().size(), before + 1);
  // The map is left on so that Dispose has to cope with an asset that is still in use by the input
  // system.
  inputs.Car().Enable();
  // Destroys the asset but not the wrapper, which the unique_ptr still owns. Everything below
  // therefore runs on a live wrapper without an asset, and its destructor later runs after
  // Dispose.
  inputs.Dispose();
  EXPECT_EQ(engine::InputActionAsset::live().size(), before);
  EXPECT_EQ(inputs.asset(), nullptr);
  EXPECT_TRUE(inputs.GetEnumerator().empty());
  // After disposal the views hand out null actions and maps, so a caller that may outlive the
  // asset must check before dereferencing.
  EXPECT_EQ(inputs.Car().Turbo(), nullptr);
  EXPECT_EQ(inputs.CameraController().Get(), nullptr);
  EXPECT_FALSE(inputs.Car().enabled());
  // The user's OnDisable may still switch its map off after a teardown disposed the wrapper.
  inputs.Car().Disable();
  // Enabling is accepted on a disposed wrapper as well. The frame after it runs the input step
  // with the asset gone, so a reference left behind to the enabled map would be used there.
  inputs.CameraController().Enable();
  bench.Frame();
}

// The file is the game's interface to the keyboard and mouse: maps, actions, and every binding in
// order with its composite role and processors.
TEST(CarControllerAsset, TheAssetHoldsTheMapsActionsAndBindingsInOrder) {
  InputBench bench;
  const std::unique_ptr<game::CarController> inputsOwner = *game::CarController::Open();
  game::CarController& inputs = *inputsOwner;
  const engine::InputActionAsset& asset = *inputs.asset();
  EXPECT_EQ(asset.name(), "CarController");
  EXPECT_TRUE(asset.controlSchemes().empty());
  ASSERT_EQ(asset.maps().size(), 2u);

  using Type = engine::InputAction::Type;
  // The type matters beyond the data: it decides whether an action's return to 0 is notified, as
  // the notification test expects. Changing one in the asset changes what the listeners hear.
  struct ActionRow {
    const char* path;
    Type type;
    const char* expectedControlType;
  };
  const std::vector<ActionRow> actions = {
      {"Car/Stering", Type::kValue, ""},
      {"Car/Drive", Type::kValue, "Button"},
      {"Car/Break", Type::kValue, ""},
      {"Car/Turbo", Type::kPassThrough, ""},
      {"Car/Fire", Type::kPassThrough, ""},
      {"CameraController/Camera", Type::kPassThrough, "Button"},
      {"CameraController/Mouse", Type::kPassThrough, ""},
      {"CameraController/ControllEnabled", Type::kButton, "Button"},
      {"CameraController/UPDown", Type::kPassThrough, "Button"},
      {"CameraController/Scroller", Type::kPassThrough, ""},
  };
  for (const ActionRow& row : actions) {
    const engine::InputAction* action = asset.FindAction(row.path);
    // Stops the test, because the next lines dereference the action.
    ASSERT_NE(action, nullptr) << row.path;
    EXPECT_EQ(action->type(), row.type) << row.path;
    EXPECT_EQ(action->expectedControlType(), row.expectedControlType) << row.path;
  }

  // Folds the binding's two flags into one value: a plain binding has both isComposite and
  // isPartOfComposite false.
  enum Kind { kPlain, kComposite, kPart };
  // For a composite row, path holds the composite's kind, such as 1DAxis, and not a control. The
  // part rows after it belong to it until the next composite or plain row, and their name is the
  // role they play, such as negative.
  struct BindingRow {
    const char* action;
    const char* name;
    const char* path;
    Kind kind;
    const char* processors;
  };
  // Rows are matched by index, so order counts as much as content. Space stands before left Ctrl
  // under UPDown, which is why Space wins when both are held: 1 and -1 have the same magnitude.
  // The Scroller binding has no processor of its own, so the factor 0.001 seen in the value test
  // is not set on this row.
  const std::map<std::string, std::vector<BindingRow>> bindings = {
      {"Car",
       {{"Stering", "AD", "1DAxis", kComposite, ""},
        {"Stering", "negative", "<Keyboard>/a", kPart, ""},
        {"Stering", "positive", "<Keyboard>/d", kPart, ""},
        {"Stering", "1D Axis", "1DAxis", kComposite, ""},
        {"Stering", "negative", "<Keyboard>/leftArrow", kPart, ""},
        {"Stering", "positive", "<Keyboard>/rightArrow", kPart, ""},
        {"Drive", "WS", "1DAxis", kComposite, ""},
        {"Drive", "positive", "<Keyboard>/w", kPart, ""},
        {"Drive", "negative", "<Keyboard>/s", kPart, ""},
        {"Drive", "1D Axis", "1DAxis", kComposite, ""},
        {"Drive", "positive", "<Keyboard>/upArrow", kPart, ""},
        {"Drive", "negative", "<Keyboard>/downArrow", kPart, ""},
        {"Break", "", "<Keyboard>/space", kPlain, ""},
        {"Turbo", "", "<Keyboard>/shift", kPlain, ""},
        {"Fire", "", "<Keyboard>/e", kPlain, ""}}},
      {"CameraController",
       {{"Camera", "2D Vector", "2DVector", kComposite, ""},
        {"Camera", "up", "<Keyboard>/w", kPart, ""},
        {"Camera", "down", "<Keyboard>/s", kPart, ""},
        {"Camera", "left", "<Keyboard>/a", kPart, ""},
        {"Camera", "right", "<Keyboard>/d", kPart, ""},
        {"Mouse", "", "<Mouse>/delta", kPlain, ""},
        {"ControllEnabled", "", "<Mouse>/rightButton", kPlain, ""},
        {"UPDown", "", "<Keyboard>/space", kPlain, "Scale"},
        {"UPDown", "", "<Keyboard>/leftCtrl", kPlain, "Scale(factor=-1)"},
        {"Scroller", "", "<Mouse>/scroll/y", kPlain, ""}}},
  };
  // One set for maps, actions and bindings together, so an id may not repeat anywhere in the
  // asset, even between an action and a binding.
  std::set<std::string> ids;
  auto id = [&](const std::string& value, const std::string& owner) {
    EXPECT_TRUE(IsGuid(value)) << owner << ": '" << value << "'";
    // insert reports false in second when the value is already present, which is how a repeated id
    // is caught.
    EXPECT_TRUE(ids.insert(value).second) << owner << " repeats the id " << value;
  };
  for (const auto& map : asset.maps()) {
    SCOPED_TRACE(map->name());
    id(map->id(), "map " + map->name());
    for (const auto& action : map->actions()) id(action->id(), "action " + action->name());
    // at() throws for a map name the table does not have, which fails the test instead of passing
    // over an unexpected map.
    const std::vector<BindingRow>& rows = bindings.at(map->name());
    // The loop indexes the asset's bindings by table row, so a missing binding must stop the test
    // before it is read.
    ASSERT_EQ(map->bindings().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const engine::InputBinding& b = map->bindings()[i];
      const BindingRow& row = rows[i];
      SCOPED_TRACE("binding " + std::to_string(i));
      EXPECT_EQ(b.action, row.action);
      EXPECT_EQ(b.name, row.name);
      EXPECT_EQ(b.path, row.path);
      // Both flags are checked on every row, so a plain binding that is wrongly marked as a part
      // fails as well.
      EXPECT_EQ(b.isComposite, row.kind == kComposite);
      EXPECT_EQ(b.isPartOfComposite, row.kind == kPart);
      EXPECT_EQ(b.processors, row.processors);
      EXPECT_TRUE(b.interactions.empty());
      EXPECT_TRUE(b.groups.empty());
      id(b.id, "binding " + std::to_string(i));
    }
  }
}

// A small asset with the given maps and action names, no bindings.
std::string FixtureAsset(const std::vector<std::pair<std::string, std::vector<std::string>>>& maps) {
  // Ids, expected control types and bindings are left out. The complete case in the next test
  // shows that Parse accepts an asset without them, so an error there comes from the names.
  engine::Json document = {{"name", "Fixture"}, {"maps", engine::Json::array()}, {"controlSchemes", engine::Json::array()}};
  for (const auto& [map, actions] : maps) {
    engine::Json entry = {{"name", map}, {"actions", engine::Json::array()}, {"bindings", engine::Json::array()}};
    for (const std::string& action : actions) entry["actions"].push_back({{"name", action}, {"type", "Value"}});
    document["maps"].push_back(entry);
  }
  return document.dump();
}

// The wrapper finds its maps and actions by name, so a renamed entry has to be reported at load
// and not turn up later as a null action. Extra maps and actions are allowed.
TEST(CarControllerAsset, AMissingMapOrActionFailsLoudlyAndNamesIt) {
  const std::vector<std::string> car = {"Stering", "Drive", "Break", "Turbo", "Fire"};
  const std::vector<std::string> camera = {"Camera", "Mouse", "ControllEnabled", "UPDown", "Scroller"};
  // Takes the list by value and erases from that copy, so car and camera stay complete for the
  // rows that follow.
  auto without = [](std::vector<std::string> names, const std::string& name) {
    std::erase(names, name);
    return names;
  };
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::vector<std::string>>> maps;
    std::vector<std::string> named;  // what the message must name; empty: no error
  };
  // The expected names include their quotes, so that 'Car' must appear as a whole name and is not
  // satisfied by a longer word such as CarController. In the last row Turbo exists, but in the
  // camera's map: the lookup must stay within Car, and the message must name Car although the
  // camera's map is incomplete too.
  const std::vector<Case> cases = {
      {"complete, with an extra map and action", {{"Car", car}, {"Extra", {"Horn"}}, {"CameraController", camera}}, {}},
      {"no Car map", {{"CameraController", camera}}, {"'Car'"}},
      {"no CameraController map", {{"Car", car}}, {"'CameraController'"}},
      {"a map name in another letter case", {{"car", car}, {"CameraController", camera}}, {"'Car'"}},
      {"Stering spelt right", {{"Car", {"Steering", "Drive", "Break", "Turbo", "Fire"}}, {"CameraController", camera}},
       {"'Car'", "'Stering'"}},
      {"no Fire", {{"Car", without(car, "Fire")}, {"CameraController", camera}}, {"'Car'", "'Fire'"}},
      {"no Scroller", {{"Car", car}, {"CameraController", without(camera, "Scroller")}},
       {"'CameraController'", "'Scroller'"}},
      {"an action in the other map", {{"Car", without(car, "Turbo")}, {"CameraController", {"Turbo"}}},
       {"'Car'", "'Turbo'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = FixtureAsset(c.maps);
    // The second argument is the name that the error reports as its file; the text itself comes
    // from the first.
    const auto parsed = game::CarController::Parse(text, "fixture.json");
    if (c.named.empty()) {
      // The streamed message is evaluated only when the expectation fails, so error() is not
      // called on a successful result.
      EXPECT_TRUE(parsed) << parsed.error().what();
      continue;
    }
    // Must stop the test here, since the lines below read the error, and a successful result has
    // none.
    ASSERT_FALSE(parsed) << "no error";
    EXPECT_EQ(parsed.error().file(), "fixture.json");
    for (const std::string& name : c.named)
      EXPECT_NE(std::string(parsed.error().what()).find(name), std::string::npos) << parsed.error().what();
  }
}

// Deliberately creates no InputBench, since a bench would provide the content that this test needs
// to be absent.
TEST(CarControllerAsset, WithoutOpenContentTheGameAssetIsALoadErrorNamingIt) {
  // A precondition on the other tests in this program: if one of them left its registry in place,
  // Open() could find the asset and the check below would say nothing about missing content.
  ASSERT_EQ(engine::AssetRegistry::Get(), nullptr);
  const auto opened = game::CarController::Open();
  ASSERT_FALSE(opened) << "no error";
  // The error must carry the asset's own path, so that a failed start tells which file was wanted.
  EXPECT_EQ(opened.error().file(), "input/CarController.json");
}

}  // namespace
