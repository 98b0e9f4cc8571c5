// The sliding panel: a slide covers its distance in exactly `speed` physics steps, the first inside
// the request; the overlay fades with it; a closed panel hides one step after its last move; a
// speed of 0 ends a slide at once; requests during a slide still leave the panel where its state
// puts it; scene files set a panel up and wire its buttons.
#include "game/ui/animator_controller_for_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/reflect/json.h"
#include "engine/reflect/read_context.h"
#include "engine/reflect/scene_reader.h"
#include "engine/ui/button.h"
#include "panel_test.h"

namespace {

using ui_test::PanelTest;
using Direction = game::AnimatorControllerForUi::Direction;

void ExpectAt(glm::vec2 actual, glm::vec2 expected, bool exact) {
  if (exact) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
  } else {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  }
}

struct SlideCase {
  const char* what;
  Direction direction;
  int distance;
  int speed;
  glm::vec2 perStep;  // towards the opening direction
  bool exact;         // the step divides the distance: the panel must land on it exactly
};

const SlideCase kSlides[] = {
    {"the results panel: up 600 in 20", Direction::Up, 600, 20, {0, 30}, true},
    {"down 600 in 20", Direction::Down, 600, 20, {0, -30}, true},
    {"left across the screen in 16", Direction::Left, 1920, 16, {-120, 0}, true},
    {"right 450 in 9", Direction::Right, 450, 9, {50, 0}, true},
    {"a speed of 1 goes the whole way inside the request", Direction::Up, 300, 1, {0, 300}, true},
    {"a step that does not divide the distance", Direction::Right, 100, 3, {100.0f / 3.0f, 0}, false},
    {"a negative distance slides against the direction", Direction::Up, -200, 4, {0, -50}, true},
};

TEST_F(PanelTest, OpeningMovesTheDistanceInSpeedStepsTheFirstAtOnce) {
  for (const SlideCase& c : kSlides) {
    SCOPED_TRACE(c.what);
    const glm::vec2 start{100, -600};
    auto* panel = Panel(c.what, c.direction, c.distance, c.speed, start, /*active=*/false);
    panel->OpenClosed(true);
    EXPECT_TRUE(Shown(panel));
    ExpectAt(At(panel), start + c.perStep, c.exact);
    for (int k = 2; k <= c.speed; ++k) {
      Steps(1);
      ExpectAt(At(panel), start + c.perStep * float(k), c.exact);
    }
    const glm::vec2 arrived = At(panel);
    ExpectAt(arrived, start + game::AnimatorControllerForUi::UnitOf(c.direction) * float(c.distance), c.exact);
    Steps(5);  // and nothing more
    EXPECT_EQ(At(panel), arrived);
    EXPECT_TRUE(Shown(panel));
    EXPECT_FALSE(panel->isSliding());
  }
}

TEST_F(PanelTest, ClosingMovesBackTheSameWayAndHidesOneStepAfterItsLastMove) {
  for (const SlideCase& c : kSlides) {
    SCOPED_TRACE(c.what);
    const glm::vec2 start{0, 0};
    auto* panel = Panel(c.what, c.direction, c.distance, c.speed, start);
    panel->OpenClosed(false);
    ExpectAt(At(panel), start - c.perStep, c.exact);
    Steps(c.speed - 1);
    const glm::vec2 gone = start - game::AnimatorControllerForUi::UnitOf(c.direction) * float(c.distance);
    ExpectAt(At(panel), gone, c.exact);
    EXPECT_TRUE(Shown(panel));  // still in sight on the step of its last move
    Steps(1);
    EXPECT_FALSE(Shown(panel));
    ExpectAt(At(panel), gone, c.exact);
  }
}

// The step offset is the direction's unit vector scaled to one step, negated for a close.
TEST_F(PanelTest, TheStepOffsetFollowsTheDirectionAndTheRequest) {
  auto* panel = Panel("Results", Direction::Left, 600, 20, {0, 0}, false);
  panel->OpenClosed(true);
  EXPECT_EQ(panel->distanceForTick, glm::vec2(-30, 0));
  Steps(25);
  panel->OpenClosed(false);
  EXPECT_EQ(panel->distanceForTick, glm::vec2(30, 0));
}

struct FadeCase {
  const char* what;
  int speed;
  float perStep;
};

const FadeCase kFades[] = {
    {"speed 20: 0.04 a step", 20, 0.04f},
    {"speed 10: 0.08 a step", 10, 0.08f},
    {"speed 1: all of it inside the request", 1, 0.8f},
};

TEST_F(PanelTest, TheOverlayDarkensToPointEightWhileOpeningAndClearsWhileClosing) {
  for (const FadeCase& c : kFades) {
    SCOPED_TRACE(c.what);
    auto* panel = Panel(c.what, Direction::Up, 600, c.speed, {0, -600}, false);
    engine::Image* shadow = Overlay(panel);
    panel->OpenClosed(true);
    for (int k = 1; k <= c.speed; ++k) {
      EXPECT_NEAR(shadow->color.a, c.perStep * float(k), 1e-5f) << "after move " << k;
      // Black, whatever colour the scene gave the image.
      EXPECT_EQ(shadow->color.r, 0.0f);
      EXPECT_EQ(shadow->color.g, 0.0f);
      EXPECT_EQ(shadow->color.b, 0.0f);
      Steps(1);
    }
    EXPECT_NEAR(shadow->color.a, 0.8f, 1e-5f);
    panel->OpenClosed(false);
    Steps(c.speed);
    EXPECT_NEAR(shadow->color.a, 0.0f, 1e-5f);
    EXPECT_EQ(shadow->color, panel->shadowColor);
  }
}

// The overlay's alpha is carried from slide to slide; a panel without an overlay keeps the count
// all the same, so an overlay given later starts from the right value.
TEST_F(PanelTest, TheOverlayAlphaAccumulatesOverSlidesWithOrWithoutAnImage) {
  auto* panel = Panel("Rating", Direction::Down, 300, 5, {0, 300}, false);
  panel->OpenClosed(true);
  Steps(6);
  EXPECT_NEAR(panel->shadowColor.a, 0.8f, 1e-5f);
  panel->OpenClosed(false);
  Steps(6);
  EXPECT_NEAR(panel->shadowColor.a, 0.0f, 1e-5f);
  engine::Image* shadow = Overlay(panel);
  panel->OpenClosed(true);
  Steps(6);
  EXPECT_NEAR(shadow->color.a, 0.8f, 1e-5f);
}

struct InstantCase {
  const char* what;
  int speed;
  bool open;
};

const InstantCase kInstant[] = {
    {"speed 0 opening only shows the panel", 0, true},
    {"speed 0 closing hides the panel at once", 0, false},
    {"a negative speed opens as 0 does", -5, true},
    {"a negative speed closes as 0 does", -5, false},
};

TEST_F(PanelTest, ASpeedOfZeroOrLessEndsTheSlideAtOnceWithoutMoving) {
  for (const InstantCase& c : kInstant) {
    SCOPED_TRACE(c.what);
    const glm::vec2 start{40, 80};
    auto* panel = Panel(c.what, Direction::Up, 600, c.speed, start, /*active=*/!c.open);
    engine::Image* shadow = Overlay(panel);
    panel->OpenClosed(c.open);
    EXPECT_EQ(Shown(panel), c.open);
    EXPECT_FALSE(panel->isSliding());
    EXPECT_TRUE(std::isfinite(panel->distanceForTick.x) && std::isfinite(panel->distanceForTick.y));
    EXPECT_EQ(At(panel), start);
    EXPECT_EQ(panel->shadowColor.a, 0.0f);
    EXPECT_EQ(shadow->color.a, 1.0f);  // untouched: no step was taken
    Steps(30);
    EXPECT_EQ(Shown(panel), c.open);
    EXPECT_EQ(At(panel), start);
  }
}

// Requests that arrive while a slide runs, as the garage sends them when the player steps through
// open and locked cars faster than a slide takes: every request counts for a whole distance from
// where the earlier ones leave the panel, so it always comes to rest in a place its state allows.
struct Request {
  int afterSteps;  // physics steps before this request
  bool open;
};

struct InterruptCase {
  const char* what;
  bool startsOpen;  // open: shown at y 0 over a 0.8 overlay; closed: hidden at y -600, no overlay
  std::vector<Request> requests;
  int stepsToRest;  // physics steps after the last request until the slide is over
  float endY;
  bool endShown;
  float endAlpha;
};

const InterruptCase kInterrupts[] = {
    {"closing six moves into an opening goes back to closed", false, {{0, true}, {5, false}}, 6, -600, false, 0.0f},
    {"opening five moves into a closing goes back to open", true, {{0, false}, {4, true}}, 5, 0, true, 0.8f},
    {"open, close and open within one frame ends open", false, {{0, true}, {0, false}, {0, true}}, 20, 0, true, 0.8f},
    {"close and open within one frame stays open", true, {{0, false}, {0, true}}, 1, 0, true, 0.8f},
    {"a second opening mid-slide adds a second distance", false, {{0, true}, {5, true}}, 34, 600, true, 1.6f},
    {"a second opening after the first moves a second distance", false, {{0, true}, {30, true}}, 20, 600, true, 1.6f},
    {"a second closing moves a closed panel further out", true, {{0, false}, {30, false}}, 20, -1200, false, -0.8f},
};

TEST_F(PanelTest, RequestsDuringASlideLeaveThePanelWhereItsStatePutsIt) {
  for (const InterruptCase& c : kInterrupts) {
    SCOPED_TRACE(c.what);
    auto* panel = Panel(c.what, Direction::Up, 600, 20, {0, c.startsOpen ? 0.0f : -600.0f}, c.startsOpen);
    panel->shadowColor.a = c.startsOpen ? 0.8f : 0.0f;
    for (const Request& r : c.requests) {
      Steps(r.afterSteps);
      panel->OpenClosed(r.open);
    }
    Steps(c.stepsToRest - 1);
    EXPECT_TRUE(panel->isSliding()) << "over too early";
    Steps(1);
    EXPECT_FALSE(panel->isSliding());
    EXPECT_NEAR(At(panel).y, c.endY, 1e-3f);
    EXPECT_EQ(Shown(panel), c.endShown);
    EXPECT_NEAR(panel->shadowColor.a, c.endAlpha, 1e-4f);
    Steps(10);
    EXPECT_NEAR(At(panel).y, c.endY, 1e-3f);
  }
}

// Opens the panel from its own FixedUpdate, as a run's end can arrive in the middle of a step.
class OpensInFixedUpdate : public engine::Behaviour {
 public:
  engine::Ref<game::AnimatorControllerForUi> panel;

 protected:
  void FixedUpdate() override {
    if (game::AnimatorControllerForUi* p = panel.get(); p != nullptr && !done_) p->OpenClosed(true);
    done_ = true;
  }

 private:
  bool done_ = false;
};

TEST_F(PanelTest, ARequestInsideAPhysicsStepStillMovesOncePerStep) {
  // The opener is created first, so its FixedUpdate comes before the panel's in the same step.
  auto* opener = engine::GameObject::Create("Finish")->AddComponent<OpensInFixedUpdate>();
  auto* panel = Panel("Results", Direction::Up, 600, 20, {0, -600}, true);
  opener->panel = panel;
  Steps(1);
  EXPECT_EQ(At(panel).y, -570.0f);
  for (int k = 2; k <= 20; ++k) {
    Steps(1);
    EXPECT_EQ(At(panel).y, -600.0f + 30.0f * float(k));
  }
  Steps(1);
  EXPECT_FALSE(panel->isSliding());
}

// A panel hidden with its screen in mid-slide picks the slide up again when the screen returns,
// instead of staying half way.
TEST_F(PanelTest, ASlideHiddenWithItsScreenGoesOnWhenTheScreenIsShown) {
  auto* panel = Panel("Upgrade", Direction::Right, 600, 20, {-600, 0}, false);
  panel->OpenClosed(true);
  Steps(4);
  canvas_->SetActive(false);
  Steps(10);
  EXPECT_EQ(At(panel).x, -450.0f);
  canvas_->SetActive(true);
  Steps(20);
  EXPECT_EQ(At(panel).x, 0.0f);
  EXPECT_FALSE(panel->isSliding());
}

// A results panel as a level's scene file sets it up: a closed panel below the screen with its
// overlay, and a close button wired to OpenClosed(false).
constexpr const char* kResultsScene = R"j({"objects": [
  {"id": 1, "name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"id": 2, "name": "Shadow", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "Image", "id": 3, "fields": {"color": [0, 0, 0, 0], "raycastTarget": false}}]},
    {"id": 4, "name": "FinishPanel", "active": false, "components": [
      {"type": "RectTransform", "id": 5, "fields": {"anchoredPosition": [0, -600], "sizeDelta": [1200, 700]}},
      {"type": "Image"},
      {"type": "AnimatorControllerForUi", "id": 6, "fields": {
        "groups": ["results"], "disabledDistance": 600, "speed": 20, "direction": "Up",
        "rectTransform": {"ref": 5}, "shadow": {"ref": 3}}}],
     "children": [
      {"id": 7, "name": "Close", "components": [
        {"type": "RectTransform"}, {"type": "Image", "id": 8},
        {"type": "Button", "fields": {"targetGraphic": {"ref": 8},
          "onClick": [{"target": {"ref": 6}, "method": "OpenClosed", "argument": false}]}}]}]}]}
]})j";

TEST_F(PanelTest, ASceneFileSetsUpTheResultsPanelAndItsCloseButton) {
  engine::ReadContext context("scenes/Level-1.json");
  const auto roots = engine::SceneReader::ReadScene(engine::Json::parse(kResultsScene), context, nullptr);
  ASSERT_EQ(roots.size(), 1u);
  engine::GameObject& finish = roots[0]->transform().Find("FinishPanel")->gameObject();
  auto* panel = finish.GetComponent<game::AnimatorControllerForUi>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->groups, std::vector<std::string>{"results"});
  EXPECT_EQ(panel->direction, Direction::Up);
  EXPECT_EQ(panel->shadowColor, (engine::Color{0, 0, 0, 0}));

  panel->OpenClosed(true);  // as the run controller does at the end of a run
  Steps(19);
  EXPECT_EQ(At(panel), glm::vec2(0, 0));
  EXPECT_NEAR(panel->shadow->color.a, 0.8f, 1e-5f);

  auto* close = finish.transform().Find("Close")->gameObject().GetComponent<engine::Button>();
  close->onClick.Invoke();
  Steps(20);
  EXPECT_FALSE(Shown(panel));
  EXPECT_EQ(At(panel), glm::vec2(0, -600));
  EXPECT_NEAR(panel->shadow->color.a, 0.0f, 1e-5f);
}

}  // namespace
