/*
 * Drives buttons, sliders and toggles through an EventSystem, the way a finger or a controller
 * would, and checks what they report. The fixture lays out images at known canvas points; pointer
 * tests convert those points to screen positions and send down, move and up, while focus tests
 * send directions and submits. The screen size has to match the canvas reference, or the points
 * would no longer be pixels. A press belongs to a pointer id and the focus to the EventSystem, so
 * the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

using engine::GameObject;

namespace {

// A 1920 × 1080 screen, so canvas units are pixels (with y flipped for the pointer).
class WidgetsTest : public testing::Test {
 protected:
  WidgetsTest() {
    // The size is static and may have been left different by another test, so it is set before the
    // canvas is made.
    engine::Canvas::SetScreenSize({1920, 1080});
    canvas_ = Canvas("HUD", 0);
  }
  engine::Canvas* Canvas(const char* name, int order) {
    GameObject* go = GameObject::Create(name);
    auto* c = go->AddComponent<engine::Canvas>();
    c->sortingOrder = order;
    go->AddComponent<engine::RectTransform>();
    return c;
  }
  // With both anchors in the lower left corner and the default central pivot, the centre is given
  // straight in canvas coordinates: {600, 200} with size {400, 40} covers x 400 to 800 and y 180
  // to 220. The Image is what a pointer can hit.
  GameObject* Element(engine::Canvas* canvas, const char* name, glm::vec2 centre, glm::vec2 size) {
    GameObject* go = GameObject::Create(name, &canvas->transform());
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = centre;
    rt->sizeDelta = size;
    go->AddComponent<engine::Image>();
    return go;
  }
  // Pointer positions count y from the top, canvas points from the bottom: (300, 300) becomes
  // (300, 780).
  static glm::vec2 Screen(glm::vec2 canvasPoint) { return {canvasPoint.x, 1080.0f - canvasPoint.y}; }
  void Click(glm::vec2 at) {
    events_.PointerDown(0, Screen(at));
    events_.PointerUp(0, Screen(at));
  }

  // Declared before the event system, so it is built first and destroyed last.
  engine::Runtime runtime_;
  engine::EventSystem events_;
  engine::Canvas* canvas_ = nullptr;
};

TEST_F(WidgetsTest, HitsTheTopMostTargetAndNeverADisabledCanvas) {
  GameObject* back = Element(canvas_, "Back", {500, 500}, {400, 400});
  GameObject* front = Element(canvas_, "Front", {550, 550}, {100, 100});  // later sibling: on top
  engine::Canvas* popup = Canvas("Popup", 5);
  GameObject* dialog = Element(popup, "Dialog", {900, 500}, {200, 200});
  EXPECT_EQ(engine::EventSystem::Hit(Screen({550, 550})), front->GetComponent<engine::Image>());
  EXPECT_EQ(engine::EventSystem::Hit(Screen({400, 400})), back->GetComponent<engine::Image>());
  EXPECT_EQ(engine::EventSystem::Hit(Screen({1500, 900})), nullptr);
  // Front still covers the point, but is now passed over in favour of what lies behind it.
  front->GetComponent<engine::Image>()->raycastTarget = false;
  EXPECT_EQ(engine::EventSystem::Hit(Screen({550, 550})), back->GetComponent<engine::Image>());
  // The popup's higher order wins over the HUD where they overlap.
  Element(canvas_, "Under", {900, 500}, {300, 300});
  EXPECT_EQ(engine::EventSystem::Hit(Screen({900, 500})), dialog->GetComponent<engine::Image>());
  popup->SetEnabled(false);
  EXPECT_NE(engine::EventSystem::Hit(Screen({900, 500})), dialog->GetComponent<engine::Image>());
  // With the popup already off, no enabled canvas is left, although the elements themselves are
  // still there.
  canvas_->SetEnabled(false);
  EXPECT_EQ(engine::EventSystem::Hit(Screen({900, 500})), nullptr);
}

TEST_F(WidgetsTest, ButtonsClickOnReleaseOverThemAndNotWhenDisabled) {
  GameObject* go = Element(canvas_, "Garage", {300, 300}, {200, 80});
  auto* button = go->AddComponent<engine::Button>();
  // The image that takes the button's state colours, checked below through disabledColor.
  button->targetGraphic = go->GetComponent<engine::Image>();
  std::vector<std::string> calls;
  button->onClick.AddListener([&] { calls.push_back("click"); });
  button->onPointerDown.AddListener([&] { calls.push_back("down"); });
  button->onPointerUp.AddListener([&] { calls.push_back("up"); });
  Click({300, 300});
  EXPECT_EQ(calls, (std::vector<std::string>{"down", "up", "click"}));
  calls.clear();
  events_.PointerDown(0, Screen({300, 300}));
  // The release still reaches the button that was pressed, so it gets its up; the click is left
  // out because the pointer is no longer over it.
  events_.PointerUp(0, Screen({900, 900}));  // released elsewhere: no click
  EXPECT_EQ(calls, (std::vector<std::string>{"down", "up"}));
  calls.clear();
  button->SetInteractable(false);
  Click({300, 300});
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(go->GetComponent<engine::Image>()->color, button->disabledColor);
  // Two fingers on two pedals at once.
  button->SetInteractable(true);
  GameObject* other = Element(canvas_, "Brake", {1600, 300}, {200, 200});
  auto* brake = other->AddComponent<engine::Button>();
  // Each pointer id keeps its own pressed button, so lifting finger 1 must not release the brake
  // held by finger 2.
  events_.PointerDown(1, Screen({300, 300}));
  events_.PointerDown(2, Screen({1600, 300}));
  EXPECT_TRUE(button->isPressed());
  EXPECT_TRUE(brake->isPressed());
  events_.PointerUp(1, Screen({300, 300}));
  EXPECT_FALSE(button->isPressed());
  EXPECT_TRUE(brake->isPressed());
}

TEST_F(WidgetsTest, SlidersDragWithinTheirRangeAndTogglesShareAGroup) {
  GameObject* go = Element(canvas_, "Music", {600, 200}, {400, 40});  // x from 400 to 800
  auto* slider = go->AddComponent<engine::Slider>();
  slider->minValue = -80;
  slider->maxValue = 0;
  std::vector<float> values;
  slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  // The press itself already sets the value: (500 - 400) / 400 is a quarter of the way, -80 + 0.25
  // * 80 = -60. Moving to 700 gives three quarters, -20. The release adds no further notification.
  events_.PointerDown(0, Screen({500, 200}));
  events_.PointerMove(0, Screen({700, 200}));
  events_.PointerMove(0, Screen({2000, 200}));  // past the end: held at the maximum
  events_.PointerUp(0, Screen({2000, 200}));
  EXPECT_EQ(values, (std::vector<float>{-60.0f, -20.0f, 0.0f}));
  slider->SetValue(5000);
  EXPECT_EQ(slider->value(), 0.0f);
  slider->SetValue(-1e9f);
  EXPECT_EQ(slider->value(), -80.0f);

  auto* group = GameObject::Create("Quality", &canvas_->transform())->AddComponent<engine::ToggleGroup>();
  std::vector<engine::Toggle*> toggles;
  for (int i = 0; i < 3; ++i) {
    GameObject* t = Element(canvas_, "Level", {200.0f + 200.0f * float(i), 800}, {100, 100});
    toggles.push_back(t->AddComponent<engine::Toggle>());
    // The group is set before any toggle is switched on, so that the first change already goes
    // through it.
    toggles.back()->group = group;
  }
  toggles[0]->SetIsOn(true);
  // The toggles are centred at x 200, 400 and 600, so this hits the second one, and the group
  // switches the first off.
  Click({400, 800});
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_TRUE(toggles[1]->isOn());
  Click({400, 800});  // the group keeps one on
  EXPECT_TRUE(toggles[1]->isOn());
}

// A controller's left and right on a focused slider: a tenth of the range a push, onto the marks
// of those tenths, a whole number of at least 1 with wholeNumbers, held at the ends; up and down
// are not the slider's.
TEST_F(WidgetsTest, ADpadPushStepsAFocusedSliderOntoTheNextTenthOfItsRange) {
  struct Case {
    // min is the value at the left end and max at the right, so min may be the larger of the two.
    float min, max;
    bool whole;
    float from;
    float dx;
    float to;
  };
  // A step goes to the next mark, not a fixed distance: 0.55 to the right gives 0.6, not 0.65. For
  // -80 to 0 a tenth is 8, hence -72. For whole numbers from 0 to 5 a tenth would be 0.5, so the
  // step is raised to 1 and 2 becomes 3.
  const Case cases[] = {
      {0, 1, false, 1.0f, -1, 0.9f},   {0, 1, false, 0.55f, 1, 0.6f}, {0, 1, false, 0.55f, -1, 0.5f},
      {0, 1, false, 0.95f, 1, 1.0f},   {0, 1, false, 0.0f, -1, 0.0f}, {0, 1, false, 0.1f, -1, 0.0f},
      {-80, 0, false, -80, 1, -72},    {0, 5, true, 2, 1, 3},         {0, 100, true, 40, -1, 30},
      {0, 15, true, 14, 1, 15},        {1, 0, false, 1.0f, 1, 0.9f},  // maxValue at the right end, whichever is larger
  };
  GameObject* go = Element(canvas_, "Volume", {600, 200}, {400, 40});
  auto* slider = go->AddComponent<engine::Slider>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << (c.whole ? " whole" : "") << " from " << c.from << " by " << c.dx);
    slider->minValue = c.min;
    slider->maxValue = c.max;
    slider->wholeNumbers = c.whole;
    slider->SetValueWithoutNotify(c.from);
    // True means the push was used, even at an end where the value cannot move, as with 0 pushed
    // left.
    EXPECT_TRUE(slider->Step({c.dx, 0}));
    EXPECT_NEAR(slider->value(), c.to, 1e-5f);
  }
  slider->minValue = 0;
  slider->maxValue = 1;
  slider->wholeNumbers = false;
  slider->SetValueWithoutNotify(0.5f);
  // False leaves an upward or downward push free to move the focus instead.
  EXPECT_FALSE(slider->Step({0, 1}));
  EXPECT_FALSE(slider->Step({0, -1}));
  EXPECT_EQ(slider->value(), 0.5f);
  // Ten pushes run the whole range, ending on the range's ends exactly.
  for (int i = 0; i < 10; ++i) slider->Step({-1, 0});
  // From 0.5 five pushes reach the end and the other five are held there. The comparison is exact:
  // adding 0.1f ten times would drift off 1, landing on the marks does not.
  EXPECT_EQ(slider->value(), 0.0f);
  for (int i = 0; i < 10; ++i) slider->Step({1, 0});
  EXPECT_EQ(slider->value(), 1.0f);
}

// The focus goes to toggles and sliders as to buttons, in the same spatial way; A flips a focused
// toggle, and a slider shown only as a bar (not interactable, like a run's progress) is passed by.
TEST_F(WidgetsTest, TogglesAndSlidersTakeTheFocusAndABarThatIsNotWorkedDoesNot) {
  auto* toggle = Element(canvas_, "Sound", {300, 800}, {200, 100})->AddComponent<engine::Toggle>();
  auto* volume = Element(canvas_, "Volume", {300, 500}, {400, 40})->AddComponent<engine::Slider>();
  auto* progress = Element(canvas_, "Progress", {300, 300}, {400, 40})->AddComponent<engine::Slider>();
  // Placed between the volume and the button in the same column, so that moving down or up has to
  // skip it.
  progress->interactable = false;
  auto* ok = Element(canvas_, "Ok", {300, 100}, {200, 100});
  ok->AddComponent<engine::Button>()->onClick.AddListener([] {});
  toggle->targetGraphic = toggle->GetComponent<engine::Image>();
  volume->SetValueWithoutNotify(0.5f);

  // Nothing is focused yet, so the first push picks a starting widget instead of moving away from
  // one.
  EXPECT_EQ(events_.MoveFocus({0, -1}), toggle) << "the first in reading order";
  EXPECT_EQ(toggle->targetGraphic->color, toggle->focusedColor);
  EXPECT_TRUE(events_.SubmitFocus());
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(events_.SubmitFocus());
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(events_.MoveFocus({0, -1}), volume);
  EXPECT_EQ(toggle->targetGraphic->color, toggle->normalColor);
  // The focused slider is offered the push first; it uses left and right, so the focus stays where
  // it is.
  EXPECT_EQ(events_.MoveFocus({1, 0}), volume) << "right steps the slider";
  EXPECT_NEAR(volume->value(), 0.6f, 1e-6f);
  // Submitting counts as handled although the slider has nothing to do with it.
  EXPECT_TRUE(events_.SubmitFocus());
  EXPECT_NEAR(volume->value(), 0.6f, 1e-6f) << "A leaves a slider as it is";
  // The slider does not use a downward push, so the focus moves on, from y 500 to the button at
  // 100 and past the bar at 300.
  EXPECT_EQ(events_.MoveFocus({0, -1}), ok->GetComponent<engine::Button>()) << "past the progress bar";
  EXPECT_EQ(events_.MoveFocus({0, 1}), volume);
}

}  // namespace
