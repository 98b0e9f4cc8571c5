// The start-up loading screen: shown by the first scene of the process that has one, for three
// seconds of game time, with the main interface switched off and deaf to touches; every later
// scene shows its normal view at once.
#include "game/settings/loading_panel.h"

#include <gtest/gtest.h>

#include "../state/state_test.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game {
namespace {

class LoadingPanelTest : public StateTest {
 protected:
  LoadingPanelTest() { engine::Canvas::SetScreenSize({1920, 1080}); }

  /// A scene's view: its main camera, its canvas with one full-screen button, the loading screen
  /// with its own camera, and the LoadingPanel, made active last as a scene wakes.
  LoadingPanel* Scene() {
    mainCamera_ = engine::GameObject::Create("Main Camera");
    camera1_ = engine::GameObject::Create("LoadingCamera");
    camera1_->SetActive(false);
    canvas_ = engine::GameObject::Create("Canvas");
    canvas_->AddComponent<engine::Canvas>();
    canvas_->AddComponent<engine::RectTransform>();
    engine::GameObject* button = engine::GameObject::Create("Play", &canvas_->transform());
    auto* rect = button->AddComponent<engine::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    button->AddComponent<engine::Image>();
    button->AddComponent<engine::Button>()->onClick.AddListener([this] { ++clicks_; });
    screen_ = engine::GameObject::Create("LoadingScreen");
    screen_->SetActive(false);
    engine::GameObject* holder = engine::GameObject::Create("LoadingPanel");
    holder->SetActive(false);
    auto* panel = holder->AddComponent<LoadingPanel>();
    panel->loadingPanel = screen_;
    panel->camera1 = camera1_;
    panel->canvas = canvas_;
    panel->mainCamera = mainCamera_;
    holder->SetActive(true);
    return panel;
  }

  void Click() {
    engine::EventSystem::Get()->PointerDown(1, {960, 540});
    engine::EventSystem::Get()->PointerUp(1, {960, 540});
  }
  bool NormalView() const {
    return !screen_->activeSelf() && canvas_->GetComponent<engine::Canvas>()->enabled() && !camera1_->activeSelf() &&
           mainCamera_->activeSelf();
  }
  bool LoadingView() const {
    return screen_->activeSelf() && !canvas_->GetComponent<engine::Canvas>()->enabled() && camera1_->activeSelf() &&
           !mainCamera_->activeSelf();
  }

  engine::EventSystem events_;
  engine::GameObject* mainCamera_ = nullptr;
  engine::GameObject* camera1_ = nullptr;
  engine::GameObject* canvas_ = nullptr;
  engine::GameObject* screen_ = nullptr;
  int clicks_ = 0;
};

TEST_F(LoadingPanelTest, TheFirstSceneShowsTheLoadingScreenForThreeSecondsWithItsControlsDead) {
  LoadingPanel* panel = Scene();
  EXPECT_TRUE(StaticScript::firstStart);
  EXPECT_TRUE(panel->loading());
  EXPECT_TRUE(LoadingView());
  // Just short of three seconds: still loading, and a tap on the main interface does nothing.
  runtime_.RunFrames(149, kStep);
  EXPECT_TRUE(LoadingView());
  Click();
  EXPECT_EQ(clicks_, 0);
  runtime_.RunFrames(2, kStep);
  EXPECT_TRUE(NormalView());
  EXPECT_FALSE(panel->loading());
  Click();
  EXPECT_EQ(clicks_, 1);
}

TEST_F(LoadingPanelTest, LaterScenesShowTheirNormalViewAtOnce) {
  struct Case {
    const char* when;
    int framesBefore;  // of the first scene's loading screen, before the next scene comes
  };
  // Back in the garage after a run; and a scene that came while the first was still loading.
  const Case cases[] = {{"after the loading screen", 200}, {"during the loading screen", 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    StaticScript::Reset();
    Scene();
    runtime_.RunFrames(c.framesBefore, kStep);
    LoadingPanel* later = Scene();
    EXPECT_FALSE(later->loading());
    EXPECT_TRUE(NormalView());
    Click();
    EXPECT_GE(clicks_, 1);
    clicks_ = 0;
  }
}

}  // namespace
}  // namespace game
