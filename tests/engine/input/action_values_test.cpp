/*
 * Plays short scripts of input events against the actions of the test asset and checks, frame by
 * frame, the value of the action and the notifications it sends. The scripts are a table of cases,
 * and a single test runs them all, each with its own Bench and its own copy of the asset. Together
 * they pin down how the action types differ: a PassThrough action also notifies the return to 0, a
 * Value action does not, and a Button action notifies once per press.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_action.h"
#include "input_harness.h"

using namespace input_test;

namespace {

// One frame of a case: what happens before it, the action's value after its input step, and the
// values the performed notifications carried in that frame.
struct Step {
  // Holds only the changes of this frame: a key pressed in one step stays down until a later step
  // releases it. An empty list of events is therefore a frame with the input held as it was.
  std::vector<Event> events;
  glm::vec2 value;
  std::vector<glm::vec2> notified;
};

struct ActionCase {
  const char* label;
  const char* action;  // "Map/Action" in content/input/Test.json
  std::vector<Step> steps;
};

// Scalar actions leave y at 0, so one vector type serves the expected values of both scalar and 2D
// actions.
glm::vec2 V(float x, float y = 0.0f) { return {x, y}; }
// 1 / sqrt(2): two directions held together give (1, 1), which is scaled to length 1.
constexpr float kDiagonal = 0.70710678f;

const std::vector<ActionCase>& Cases() {
  // Each step reads as events, value, notifications. In the first Horn case, j pressed while h is
  // held sends nothing, and releasing h keeps the value at 1; only after both are up does a new
  // press notify again. Mouse movements within one frame add up, (1, 1) + (2, 0) = (3, 1), and a
  // scroll of 120 times 0.001 gives 0.12.
  static const std::vector<ActionCase> cases = {
      {"PassThrough key notifies the press and the return to 0", "Drive/Fire",
       {{{Key("e", true)}, V(1), {V(1)}},
        {{}, V(1), {}},
        {{Key("e", false)}, V(0), {V(0)}},
        {{}, V(0), {}}}},
      {"PassThrough on shift reads either side", "Drive/Boost",
       {{{Key("leftShift", true)}, V(1), {V(1)}},
        {{Key("rightShift", true)}, V(1), {}},
        {{Key("leftShift", false)}, V(1), {}},
        {{Key("rightShift", false)}, V(0), {V(0)}}}},
      {"Button notifies once per press, not on release", "Drive/Horn",
       {{{Key("h", true)}, V(1), {V(1)}},
        {{}, V(1), {}},
        {{Key("j", true)}, V(1), {}},
        {{Key("h", false)}, V(1), {}},
        {{Key("j", false)}, V(0), {}},
        {{Key("j", true)}, V(1), {V(1)}}}},
      {"Button on the right mouse button", "Camera/Toggle",
       {{{MouseButton("rightButton", true)}, V(1), {V(1)}},
        {{}, V(1), {}},
        {{MouseButton("rightButton", false)}, V(0), {}},
        {{MouseButton("rightButton", true)}, V(1), {V(1)}}}},
      {"Value key notifies while actuated, not the return to 0", "Drive/Brake",
       {{{Key("space", true)}, V(1), {V(1)}},
        {{}, V(1), {}},
        {{Key("space", false)}, V(0), {}}}},
      {"1DAxis: negative, both cancel, positive, either composite", "Drive/Steer",
       {{{Key("a", true)}, V(-1), {V(-1)}},
        {{Key("d", true)}, V(0), {}},
        {{Key("a", false)}, V(1), {V(1)}},
        {{Key("d", false)}, V(0), {}},
        {{Key("leftArrow", true)}, V(-1), {V(-1)}},
        {{Key("leftArrow", false), Key("rightArrow", true)}, V(1), {V(1)}}}},
      {"1DAxis with positive listed first", "Drive/Throttle",
       {{{Key("w", true)}, V(1), {V(1)}},
        {{Key("s", true)}, V(0), {}},
        {{Key("w", false)}, V(-1), {V(-1)}}}},
      {"2DVector PassThrough: directions, diagonals of length 1", "Camera/Move",
       {{{Key("w", true)}, V(0, 1), {V(0, 1)}},
        {{Key("d", true)}, V(kDiagonal, kDiagonal), {V(kDiagonal, kDiagonal)}},
        {{Key("w", false)}, V(1, 0), {V(1, 0)}},
        {{Key("d", false), Key("s", true)}, V(0, -1), {V(0, -1)}},
        {{Key("s", false)}, V(0, 0), {V(0, 0)}}}},
      {"2DVector Value: no notification on the return to 0", "Camera/Pan",
       {{{Key("leftArrow", true)}, V(-1, 0), {V(-1, 0)}},
        {{Key("leftArrow", false)}, V(0, 0), {}}}},
      {"Mouse delta is the frame's movement through Normalize(-1,1)", "Camera/Look",
       {{{Delta(3, -2)}, V(3, -2), {V(3, -2)}},
        {{}, V(0, 0), {V(0, 0)}},
        {{Delta(1, 1), Delta(2, 0)}, V(3, 1), {V(3, 1)}},
        {{Delta(0.25f, -0.5f)}, V(0.25f, -0.5f), {V(0.25f, -0.5f)}}}},
      {"Scroll y times Scale(factor=0.001), reset each frame", "Camera/Zoom",
       {{{Scroll(120)}, V(0.12f), {V(0.12f)}},
        {{}, V(0), {V(0)}},
        {{Scroll(-240)}, V(-0.24f), {V(-0.24f)}}}},
      {"Binding processors: bare Scale is 1, Scale(factor=-1) flips", "Camera/Lift",
       {{{Key("space", true)}, V(1), {V(1)}},
        {{Key("space", false)}, V(0), {V(0)}},
        {{Key("leftCtrl", true)}, V(-1), {V(-1)}},
        {{Key("leftCtrl", false)}, V(0), {V(0)}}}},
      {"Processor list runs in order: Scale then signed Normalize", "Drive/Gear",
       {{{Key("g", true)}, V(0.5f), {V(0.5f)}}}},
      {"Binding Scale then unsigned action Normalize", "Drive/Clutch",
       {{{Key("c", true)}, V(0.5f), {V(0.5f)}}}},
      {"On-screen press and release reach a PassThrough action", "Drive/Fire",
       {{{ScreenPress("<Keyboard>/e")}, V(1), {V(1)}},
        {{}, V(1), {}},
        {{ScreenRelease("<Keyboard>/e")}, V(0), {V(0)}}}},
      {"On-screen press of a Button action notifies once", "Drive/Horn",
       {{{ScreenPress("<Keyboard>/h")}, V(1), {V(1)}},
        {{}, V(1), {}},
        {{ScreenRelease("<Keyboard>/h")}, V(0), {}}}},
      {"On-screen mouse button", "Camera/Toggle",
       {{{ScreenPress("<Mouse>/rightButton")}, V(1), {V(1)}}}},
  };
  return cases;
}

// The tolerance absorbs rounding from scaling and normalizing. A miss does not stop the test, so
// later frames are still checked.
void ExpectNear(glm::vec2 actual, glm::vec2 expected, const std::string& where) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f) << where;
  EXPECT_NEAR(actual.y, expected.y, 1e-5f) << where;
}

}  // namespace

TEST(InputActions, ValuesAndNotificationsOfEveryKind) {
  for (const ActionCase& c : Cases()) {
    SCOPED_TRACE(c.label);
    // A new Bench and asset for each case, because some scripts end with a key still held, which
    // must not leak into the next.
    Bench bench;
    auto asset = LoadTestAsset();
    asset->Enable();
    engine::InputAction* action = asset->FindAction(c.action);
    ASSERT_NE(action, nullptr) << c.action;
    std::vector<glm::vec2> notified;
    action->AddPerformed([&](const engine::InputAction& a) { notified.push_back(a.ReadVector()); });
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      const std::string where = std::string(c.label) + ", frame " + std::to_string(i);
      // Keeps only what this frame sends, so a notification from an earlier frame cannot stand in
      // for a missing one.
      notified.clear();
      bench.Frame(step.events);
      ExpectNear(action->ReadVector(), step.value, where);
      // ReadFloat gives the x part even for a 2D action: 0.7071 for w and d held together in Move.
      EXPECT_FLOAT_EQ(action->ReadFloat(), step.value.x) << where;
      // Must be fatal, as the loop below indexes both lists by the same n.
      ASSERT_EQ(notified.size(), step.notified.size()) << where;
      for (std::size_t n = 0; n < notified.size(); ++n) ExpectNear(notified[n], step.notified[n], where);
      // This follows the notifications and not the value: a held Horn still reads 1 but was not
      // performed again.
      EXPECT_EQ(action->WasPerformedThisFrame(), !step.notified.empty()) << where;
    }
  }
}
