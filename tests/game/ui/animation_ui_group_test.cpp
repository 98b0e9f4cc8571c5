// Panel groups: switching one opens and closes its panels as its states say, in the same frame;
// StaticScript::AnimationUISystem switches the first registered group of a name and nothing else.
#include "game/ui/animation_ui_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/json.h"
#include "engine/reflect/read_context.h"
#include "engine/reflect/scene_reader.h"
#include "engine/ui/button.h"
#include "game/state/static_script.h"
#include "panel_test.h"

namespace {

using game::AnimationUiGroup;
using game::AnimatorControllerForUi;
using game::StaticScript;
using Direction = AnimatorControllerForUi::Direction;

constexpr float kClosedY = -600.0f;

class GroupTest : public ui_test::PanelTest {
 protected:
  ~GroupTest() override { StaticScript::Reset(); }

  /// A panel resting in its state: open in view, or closed below the screen and hidden.
  AnimatorControllerForUi* Resting(const char* name, bool open) {
    return Panel(name, Direction::Up, 600, 20, {0, open ? 0.0f : kClosedY}, open);
  }
  AnimationUiGroup* Group(const std::string& name, std::vector<AnimatorControllerForUi*> panels,
                          std::vector<game::PanelState> states) {
    if (groups_ == nullptr) groups_ = engine::GameObject::Create("AnimationUiGroup");
    auto* group = groups_->AddComponent<AnimationUiGroup>();
    group->groupName = name;
    for (AnimatorControllerForUi* p : panels) group->animatorControllersForUi.emplace_back(p);
    group->activeState = std::move(states);
    return group;
  }
  static bool IsOpen(const AnimatorControllerForUi* panel) { return Shown(panel) && At(panel).y == 0.0f; }
  static bool IsClosed(const AnimatorControllerForUi* panel) { return !Shown(panel) && At(panel).y == kClosedY; }

  engine::GameObject* groups_ = nullptr;
};

struct SwitchCase {
  const char* what;
  std::vector<bool> before;  // each panel open beforehand
  std::vector<bool> states;  // the group's activeState
};

const SwitchCase kSwitches[] = {
    {"true, false opens A and closes B", {false, true}, {true, false}},
    {"false, true closes A and opens B", {true, false}, {false, true}},
    {"three panels: the locked-car layout", {true, true, false}, {false, false, true}},
    {"a panel already in its state is asked anyway", {false, false}, {true, false}},
};

TEST_F(GroupTest, SwitchingAGroupSlidesEachPanelToItsStateInTheSameFrame) {
  for (const SwitchCase& c : kSwitches) {
    SCOPED_TRACE(c.what);
    std::vector<AnimatorControllerForUi*> panels;
    std::vector<game::PanelState> states;
    for (std::size_t i = 0; i < c.before.size(); ++i) {
      panels.push_back(Resting(("Panel" + std::to_string(i)).c_str(), c.before[i]));
      states.emplace_back(c.states[i]);
    }
    AnimationUiGroup* group = Group(c.what, panels, states);
    group->Activate();
    // Every panel has taken its first step before the frame goes on, and all are shown.
    for (std::size_t i = 0; i < panels.size(); ++i) {
      SCOPED_TRACE("panel " + std::to_string(i));
      EXPECT_TRUE(Shown(panels[i]));
      EXPECT_TRUE(panels[i]->isSliding());
      EXPECT_EQ(panels[i]->distanceForTick, glm::vec2(0, c.states[i] ? 30.0f : -30.0f));
    }
    Steps(20);
    for (std::size_t i = 0; i < panels.size(); ++i) {
      SCOPED_TRACE("panel " + std::to_string(i));
      const float restY = (c.before[i] ? 0.0f : kClosedY) + (c.states[i] ? 600.0f : -600.0f);
      EXPECT_EQ(At(panels[i]).y, restY);
      EXPECT_EQ(Shown(panels[i]), c.states[i]);
    }
  }
}

TEST_F(GroupTest, ASwitchBackBeforeTheSlidesEndLeavesEveryPanelWhereItWas) {
  AnimatorControllerForUi* controls = Resting("Controls", true);
  AnimatorControllerForUi* locked = Resting("OpenCar", false);
  Group("carOpen", {controls, locked}, {true, false});
  Group("carNotOpen", {controls, locked}, {false, true});
  StaticScript::animationUiGroup = {groups_->GetComponents<AnimationUiGroup>()[0],
                                    groups_->GetComponents<AnimationUiGroup>()[1]};
  StaticScript::AnimationUISystem("carNotOpen");  // the player steps onto a locked car ...
  Steps(3);
  StaticScript::AnimationUISystem("carOpen");  // ... and straight on to an open one
  Steps(25);
  EXPECT_TRUE(IsOpen(controls));
  EXPECT_TRUE(IsClosed(locked));
}

// The registry as the garage leaves it, and which group a name switches.
struct LookupCase {
  const char* what;
  std::vector<std::string> registered;
  std::vector<int> destroyed;  // positions whose group is gone (an unloaded garage)
  std::string name;
  int switched;  // position of the group whose panel opens; -1 for none
};

const LookupCase kLookups[] = {
    {"a name switches its group", {"carOpen", "carNotOpen"}, {}, "carNotOpen", 1},
    {"a shared name switches only the first", {"carOpen", "carNotOpen", "carOpen"}, {}, "carOpen", 0},
    {"an unknown name does nothing", {"carOpen", "carNotOpen"}, {}, "settings", -1},
    {"names match exactly", {"carOpen"}, {}, "caropen", -1},
    {"the empty name is a name like any other", {"carOpen", ""}, {}, "", 1},
    {"a group that is gone is passed over", {"carOpen", "carOpen"}, {0}, "carOpen", 1},
    {"an empty registry does nothing", {}, {}, "carOpen", -1},
};

TEST_F(GroupTest, AnimationUISystemSwitchesTheFirstRegisteredGroupOfTheName) {
  for (const LookupCase& c : kLookups) {
    SCOPED_TRACE(c.what);
    StaticScript::animationUiGroup.clear();
    std::vector<AnimatorControllerForUi*> panels;
    for (std::size_t i = 0; i < c.registered.size(); ++i) {
      panels.push_back(Resting(("Panel" + std::to_string(i)).c_str(), false));
      StaticScript::animationUiGroup.emplace_back(Group(c.registered[i], {panels.back()}, {true}));
    }
    for (int gone : c.destroyed) engine::Object::DestroyImmediate(StaticScript::animationUiGroup[gone].get());
    StaticScript::AnimationUISystem(c.name);
    Steps(20);
    for (std::size_t i = 0; i < panels.size(); ++i) {
      SCOPED_TRACE("group " + std::to_string(i));
      EXPECT_EQ(IsOpen(panels[i]), int(i) == c.switched);
      if (int(i) != c.switched) {
        EXPECT_TRUE(IsClosed(panels[i]));
      }
    }
    if (groups_ != nullptr) engine::Object::DestroyImmediate(groups_);
    groups_ = nullptr;
  }
}

// A panel list longer than its states is a scene mistake; the panels without a state keep theirs
// rather than reading past the list.
TEST_F(GroupTest, PanelsWithoutAStateOrThatAreGoneAreLeftAlone) {
  AnimatorControllerForUi* a = Resting("A", false);
  AnimatorControllerForUi* gone = Resting("Gone", false);
  AnimatorControllerForUi* b = Resting("B", true);
  AnimatorControllerForUi* c = Resting("C", false);
  AnimationUiGroup* group = Group("carOpen", {a, gone, b, c}, {true, true, false});
  engine::Object::DestroyImmediate(&gone->gameObject());
  group->Activate();
  group->Activate();  // and again: still no read past the list
  Steps(45);
  EXPECT_EQ(At(a).y, 600.0f);  // opened twice: two distances, as the caller asked
  EXPECT_EQ(At(b).y, -1200.0f);
  EXPECT_TRUE(IsClosed(c));
}

// The garage's groups as its scene file holds them, one wired to a button.
constexpr const char* kGarageScene = R"j({"objects": [
  {"id": 1, "name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"id": 2, "name": "Controls", "components": [
      {"type": "RectTransform"},
      {"type": "AnimatorControllerForUi", "id": 3, "fields": {"disabledDistance": 400, "speed": 10, "direction": "Left"}}]},
    {"id": 4, "name": "OpenCar", "active": false, "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [0, -400]}},
      {"type": "AnimatorControllerForUi", "id": 5, "fields": {"disabledDistance": 400, "speed": 10, "direction": 0}}]},
    {"id": 6, "name": "Next", "components": [
      {"type": "RectTransform"},
      {"type": "Button", "fields": {"onClick": [{"target": {"ref": 8}, "method": "Activate"}]}}]}]},
  {"id": 7, "name": "AnimationUiGroup", "components": [
    {"type": "AnimationUiGroup", "fields": {"groupName": "carOpen", "animatorControllersForUi": [{"ref": 3}, {"ref": 5}],
      "activeState": [true, false], "count": 2}},
    {"type": "AnimationUiGroup", "id": 8, "fields": {"groupName": "carNotOpen",
      "animatorControllersForUi": [{"ref": 3}, {"ref": 5}], "activeState": [false, true], "count": 2}}]}
]})j";

TEST_F(GroupTest, ASceneFileListsTheGroupsAndAButtonSwitchesOne) {
  engine::ReadContext context("scenes/Garage.json");
  const auto roots = engine::SceneReader::ReadScene(engine::Json::parse(kGarageScene), context, nullptr);
  ASSERT_EQ(roots.size(), 2u);
  const std::vector<AnimationUiGroup*> groups = roots[1]->GetComponents<AnimationUiGroup>();
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[1]->groupName, "carNotOpen");
  ASSERT_EQ(groups[1]->activeState.size(), 2u);
  EXPECT_FALSE(groups[1]->activeState[0]);
  EXPECT_TRUE(groups[1]->activeState[1]);
  EXPECT_EQ(groups[1]->count, 2);

  engine::Transform& canvas = roots[0]->transform();
  auto* controls = canvas.Find("Controls")->gameObject().GetComponent<AnimatorControllerForUi>();
  auto* openCar = canvas.Find("OpenCar")->gameObject().GetComponent<AnimatorControllerForUi>();
  canvas.Find("Next")->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
  Steps(10);
  EXPECT_FALSE(Shown(controls));
  EXPECT_EQ(At(controls), glm::vec2(400, 0));
  EXPECT_TRUE(Shown(openCar));
  EXPECT_EQ(At(openCar), glm::vec2(0, 0));
}

}  // namespace
