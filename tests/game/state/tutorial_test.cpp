// The hint panel: each hint once per saved game, its pages stepped through with Next, a request
// that replaces the list on screen, and the level's hints on the first extra level.
#include "game/state/tutorial.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/locale/localization.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/state/static_script.h"
#include "state_test.h"

namespace game {
namespace {

// Runs the Tutorial component through SelectTutorial, which takes a comma-separated list of page
// names, and Next, which moves to the following page or hides the panel. The fixture builds the
// panel, its text and the component, and installs these terms as the localization, so a page can
// be recognised by its English text. The preference store holds the mark that a hint has been
// shown, and the tests set or read it directly to check when a request opens the panel.
constexpr const char* kTerms =
    "Key,English [en],Russian [ru]\n"
    "Tutorial-4,Hold the pedal to drive,Держите педаль газа\n"
    "Tutorial-5,Buy upgrades here,Покупайте улучшения здесь\n"
    "Tutorial-6,Paint your car,Покрасьте машину\n"
    "Tutorial-7,Fire at the zombies,Стреляйте по зомби\n"
    "Tutorial-10,Collect the parts,Собирайте детали\n";

class TutorialTest : public StateTest {
 protected:
  TutorialTest() : texts_(*engine::Localization::Parse(kTerms, "terms.csv", "en")) {
    textsScope_.emplace(texts_);
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>();
    panel_ = engine::GameObject::Create("TutorialPanel", &canvas->transform());
    panel_->AddComponent<engine::RectTransform>();
    // Hidden at first, so an active panel in a test means that a request opened it.
    panel_->SetActive(false);
    engine::GameObject* text = engine::GameObject::Create("Text", &panel_->transform());
    text->AddComponent<engine::RectTransform>();
    engine::GameObject* holder = engine::GameObject::Create("Tutorial");
    // Kept inactive while its fields are filled in, so that the component first becomes active
    // with its panel and text in place.
    holder->SetActive(false);
    tutorial_ = holder->AddComponent<Tutorial>();
    tutorial_->tutorialPanel = panel_;
    tutorial_->tutorialText = text->AddComponent<engine::Text>();
    holder->SetActive(true);
  }
  ~TutorialTest() override { textsScope_.reset(); }

  std::string Page() const { return tutorial_->tutorialText->text; }
  // Collects every key with the prefix, not just the expected one, so a mark wrongly saved for a
  // later page would be noticed.
  std::vector<std::string> SavedTutorialKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : store_.entries())
      if (key.starts_with("Tutorial")) keys.push_back(key);
    return keys;
  }

  // Declared before the scope that installs it, so it is destroyed after that scope.
  engine::Localization texts_;
  std::optional<engine::Service<engine::Localization>::Scope> textsScope_;
  engine::GameObject* panel_ = nullptr;
  Tutorial* tutorial_ = nullptr;
};

// The test makes no call of its own: activating the holder in the fixture is enough to register
// the component.
TEST_F(TutorialTest, ItRegistersItselfAsTheScenesTutorial) { EXPECT_EQ(StaticScript::tutorial.get(), tutorial_); }

TEST_F(TutorialTest, AHintAskedForTwiceShowsOnceAndRecordsOnlyItsFirstPage) {
  tutorial_->SelectTutorial("Tutorial-5,Tutorial-6");
  EXPECT_TRUE(panel_->activeSelf());
  EXPECT_EQ(Page(), "Buy upgrades here");
  tutorial_->Next();
  tutorial_->Next();
  EXPECT_FALSE(panel_->activeSelf());
  // The key of the first page, Tutorial-5, now blocks the whole list, although Tutorial-6 has no
  // key.
  tutorial_->SelectTutorial("Tutorial-5,Tutorial-6");
  EXPECT_FALSE(panel_->activeSelf());
  EXPECT_EQ(SavedTutorialKeys(), std::vector<std::string>{"Tutorial-5"});
  EXPECT_EQ(store_.GetInt("Tutorial-5"), 1);
}

TEST_F(TutorialTest, NextStepsThroughThePagesAndHidesThePanelAfterTheLast) {
  tutorial_->SelectTutorial("Tutorial-5,Tutorial-6");
  EXPECT_EQ(tutorial_->curStage, 0);
  tutorial_->Next();
  EXPECT_TRUE(panel_->activeSelf());
  EXPECT_EQ(Page(), "Paint your car");
  EXPECT_EQ(tutorial_->curStage, 1);
  tutorial_->Next();
  EXPECT_FALSE(panel_->activeSelf());
  // The index stays on the last page instead of moving past the end of the list.
  EXPECT_EQ(tutorial_->curStage, 1);
}

TEST_F(TutorialTest, AHintShownBeforeStillReplacesTheListOnScreen) {
  store_.SetInt("Tutorial-4", 1);
  tutorial_->SelectTutorial("Tutorial-5,Tutorial-6");
  // The saved mark stops this hint from being shown, but the list is still replaced.
  tutorial_->SelectTutorial("Tutorial-4");
  EXPECT_EQ(tutorial_->tutorials, std::vector<std::string>{"Tutorial-4"});
  // The page on screen is still Tutorial-5's; the next Next steps through the replaced list, which
  // has no second page, so the panel goes.
  EXPECT_EQ(Page(), "Buy upgrades here");
  tutorial_->Next();
  EXPECT_FALSE(panel_->activeSelf());
}

TEST_F(TutorialTest, OnTheFirstExtraLevelTheLevelsHintReplacesThePartsHint) {
  store_.SetInt("Tutorial-4", 1);
  // The extra level asks first, the level start after it.
  tutorial_->SelectTutorial("Tutorial-10");
  tutorial_->SelectTutorial("Tutorial-7");
  // Next was not called, so the mark is saved when a hint is shown, not when it is closed. The
  // replaced hint therefore counts as seen too.
  EXPECT_EQ(store_.GetInt("Tutorial-10"), 1);
  EXPECT_EQ(store_.GetInt("Tutorial-7"), 1);
  EXPECT_TRUE(panel_->activeSelf());
  EXPECT_EQ(Page(), "Fire at the zombies");
}

TEST_F(TutorialTest, APageWithoutATranslationShowsItsName) {
  // kTerms has no row for this name, so the lookup finds nothing and the name itself is displayed.
  tutorial_->SelectTutorial("Tutorial-99");
  EXPECT_EQ(Page(), "Tutorial-99");
}

}  // namespace
}  // namespace game
