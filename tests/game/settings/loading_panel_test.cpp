// The start-up loading screen: shown by the first scene of the process that has one, for three
// seconds of game time, with the main interface switched off and deaf to touches; every later
// scene shows its normal view at once. And the garage's own bar, which follows a level's load.
#include "game/settings/loading_panel.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/scene_manager.h"
#include "engine/ui/text.h"
#include "game/settings/load_progress.h"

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


// The garage's loading panel starts its bar empty, fills it as the level's load goes, never
// going back, and shows the share in per cent.
TEST_F(LoadingPanelTest, TheLevelLoadBarFollowsTheLoadToItsEnd) {
  for (const char* name : {"Garage", "Level-1"})
    runtime_.scenes().Register(name, [](engine::Scene&, std::string&) { return true; });
  ASSERT_TRUE(runtime_.scenes().LoadNow(0));
  engine::GameObject* holder = engine::GameObject::Create("LoadBar");
  holder->SetActive(false);
  holder->AddComponent<engine::RectTransform>();
  auto* progress = holder->AddComponent<LoadProgress>();
  progress->bar = holder->AddComponent<engine::Image>();
  progress->percent = engine::GameObject::Create("Percent", &holder->transform())->AddComponent<engine::Text>();
  progress->percent->text = "stale";
  holder->SetActive(true);
  runtime_.RunFrames(2, kStep);
  EXPECT_EQ(progress->shown(), 0.0f) << "no load yet";
  EXPECT_EQ(progress->percent->text, "0 %");
  engine::Ref<LoadProgress> bar(progress);
  runtime_.scenes().LoadSceneAsync("Level-1");
  std::vector<float> shown;
  for (int frame = 0; frame < 100 && runtime_.scenes().activeSceneName() != "Level-1"; ++frame) {
    runtime_.Frame(kStep);
    if (LoadProgress* still = bar.get()) {
      shown.push_back(still->shown());
      EXPECT_EQ(still->percent->text, std::to_string(int(std::lround(still->shown() * 100.0f))) + " %");
    }
  }
  EXPECT_EQ(runtime_.scenes().activeSceneName(), "Level-1");
  ASSERT_FALSE(shown.empty()) << "the bar saw the load under way";
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
}

}  // namespace
}  // namespace game
