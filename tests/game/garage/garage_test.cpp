// The garage screen: the first start, which car is shown, browsing, opening a locked car, the
// level list and launching a level.
#include "game/garage/garage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "game/state/save_keys.h"
#include "game/state/static_script.h"
#include "garage_fixture.h"
#include "sdk/analytics/analytics.h"

namespace game::test {
namespace {

// Drives the garage through its public methods and reads the result from the store, the cars'
// active flags, the recorded events and StaticScript, which carries the choice into a level. Every
// test but the first saves a balance before Open(), so the garage does not start on an empty store
// and take it for a first start. In the loops the store changes behind an open garage, and
// SwitchCar, ActivateLastCar or OpenLevelPanel makes it read the new values. Starting a level
// leads to a new scene, so garage_ is not touched once frames run after it.
TEST_F(GarageTest, TheFirstStartOnAnEmptyStoreSetsUpTheSavedGame) {
  Open();
  // The first hint's pages, recorded by their first page only.
  EXPECT_TRUE(tutorial_->showing());
  EXPECT_EQ(tutorial_->tutorials, (std::vector<std::string>{"Tutorial-1", "Tutorial-2", "Tutorial-3"}));
  EXPECT_EQ(store_.GetInt("Tutorial-1"), 1);
  EXPECT_FALSE(store_.HasKey("Tutorial-2"));
  ASSERT_TRUE(store_.HasKey("Money"));
  EXPECT_EQ(store_.GetInt("Money"), 0);
  // Locked cars get their upgrade keys as well, though Car2 has no open key at all.
  for (const char* car : {"Car1", "Car2", "Car3"})
    for (std::string_view upgrade : SaveKeys::kUpgradeSuffixes) {
      SCOPED_TRACE(std::string(car) + std::string(upgrade));
      EXPECT_TRUE(store_.HasKey(SaveKeys::CarKey(car, upgrade)));
    }
  EXPECT_EQ(store_.GetInt("Car1open"), 1);
  EXPECT_FALSE(store_.HasKey("Car2open"));
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(garage_->curCar.get(), displays_[0].root);
  // While the garage is open this is the display car; StartLevel swaps in the template.
  EXPECT_EQ(StaticScript::curCar.get(), displays_[0].root);
  EXPECT_EQ(garage_->money->text, "0");
  // The level's fuel gauge has no use here; unlimited fuel is shown instead.
  EXPECT_FALSE(garage_->fuelCount->gameObject().activeSelf());
  EXPECT_TRUE(garage_->InfiniteFuel->gameObject().activeSelf());
  EXPECT_TRUE(StaticScript::curLevelName.empty());
}

TEST_F(GarageTest, ALaterStartKeepsTheSaveAndAsksForTheGarageHintOnceTheLevelHintWasShown) {
  store_.SetInt("Money", 500);
  store_.SetInt("Tutorial-4", 1);
  Open();
  EXPECT_FALSE(store_.HasKey("Tutorial-1"));
  EXPECT_FALSE(store_.HasKey("Car1Engine"));  // keys are made on the first start only
  EXPECT_EQ(garage_->money->text, "500");
  EXPECT_EQ(tutorial_->tutorials, (std::vector<std::string>{"Tutorial-5", "Tutorial-6"}));
  EXPECT_EQ(store_.GetInt("Tutorial-5"), 1);
  EXPECT_EQ(StaticScript::ADSCounter, 1);
}

TEST_F(GarageTest, TheLastCarIsShownWithItsOwnUpgrades) {
  store_.SetInt("Money", 0);
  store_.SetString("LastCar", "Car3");
  // Different levels on two cars, so a bar at 2 can only have come from Car3.
  store_.SetInt("Car3Engine", 2);
  store_.SetInt("Car1Engine", 4);
  Open();
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(garage_->curCar.get(), displays_[2].root);
  EXPECT_EQ(ButtonBar("Engine")->curLevel, 2);
  // Car3 costs 4000: the Engine's third step is 4000 × 0.2 ÷ 5 × 3.
  EXPECT_EQ(ButtonPrice("Engine")->text, "480");
  // Its levels are applied to it: the wheel torque of Engine level 2.
  EXPECT_EQ(displays_[2].stats->wheelTorque, 70);
}

TEST_F(GarageTest, ALastCarThisGarageDoesNotHaveShowsTheFirstCarAndSaysSoOnce) {
  store_.SetInt("Money", 0);
  store_.SetString("LastCar", "Car9");
  // Car1 is switched off so that finding it shown proves the garage turned it on.
  displays_[0].root->SetActive(false);
  engine::LogCapture log;
  Open();
  // Open() has looked for the last car already; this second look must not log the name again.
  garage_->ActivateLastCar();
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(garage_->curCar.get(), displays_[0].root);
  std::size_t mentions = 0;
  for (std::size_t at = log.text().find("'Car9'"); at != std::string::npos; at = log.text().find("'Car9'", at + 1)) ++mentions;
  EXPECT_EQ(mentions, 1u) << log.text();
}

TEST_F(GarageTest, SwitchingStopsAtBothEndsAndStillRefreshesTheCar) {
  store_.SetInt("Money", 0);
  // With all three cars open, each switch also saves LastCar, which a locked car would not.
  store_.SetInt("Car2open", 1);
  store_.SetInt("Car3open", 1);
  Open();
  struct Step {
    bool dir;
    int shown;
  };
  // Three of the seven presses go nowhere: the first and the last at Car1, and the second {true,
  // 2} at Car3.
  const Step steps[] = {{false, 0}, {true, 1}, {true, 2}, {true, 2}, {false, 1}, {false, 0}, {false, 0}};
  int engineLevel = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.dir ? "next" : "previous") + " to car " + std::to_string(s.shown + 1));
    // A level changed behind the screen's back shows at the next switch, even one that goes nowhere.
    const std::string car = "Car" + std::to_string(s.shown + 1);
    // Runs 1, 2, 3, 4, 0, 1, 2: the level differs from the one before at every press, so a value
    // left from the last refresh would fail, and it stays below the Engine's 5 steps.
    engineLevel = (engineLevel + 1) % 5;
    store_.SetInt(car + "Engine", engineLevel);
    garage_->SwitchCar(s.dir);
    std::vector<bool> expected(3, false);
    expected[static_cast<std::size_t>(s.shown)] = true;
    EXPECT_EQ(Shown(), expected);
    EXPECT_EQ(ButtonBar("Engine")->curLevel, engineLevel);
    EXPECT_EQ(displays_[static_cast<std::size_t>(s.shown)].stats->wheelTorque, 50 + 10 * engineLevel);
    EXPECT_EQ(store_.GetString("LastCar"), car);
    EXPECT_TRUE(garage_->showingOpenCar());
  }
}

struct PartsCase {
  int parts;
  const char* shown;
  bool opens;
};

TEST_F(GarageTest, ALockedCarShowsItsPartsAndOpensAtThirty) {
  const PartsCase cases[] = {{31, "31/30", true}, {30, "30/30", true}, {29, "29/30", false}, {0, "0/30", false}};
  for (const PartsCase& c : cases) {
    SCOPED_TRACE(c.shown);
    // Wipes the Car2open an earlier row may have saved, which locks Car2 again; the balance goes
    // too, so it is set anew.
    store_.DeleteAll();
    store_.SetInt("Money", 0);
    store_.SetInt("Car2parts", c.parts);
    store_.SetString("LastCar", "Car1");
    if (!screen_->activeSelf()) Open();
    garage_->ActivateLastCar();
    garage_->SwitchCar(true);
    ASSERT_EQ(garage_->curCar.get(), displays_[1].root);
    EXPECT_FALSE(garage_->showingOpenCar());
    EXPECT_TRUE(lockedPanel_->gameObject().activeSelf());
    EXPECT_FALSE(openControls_->gameObject().activeSelf());
    EXPECT_EQ(TextOf(garage_->openCar.get(), "PartsCount")->text, c.shown);
    // A locked car is not remembered as the last one.
    EXPECT_EQ(store_.GetString("LastCar"), "Car1");
    analytics_.Clear();
    std::string logged;
    {
      // The capture lives just for this block, so the log holds what OpenCar wrote and nothing
      // else.
      engine::LogCapture log;
      garage_->OpenCar();
      logged = log.text();
    }
    // Too few parts: the press does nothing, not even a word in the log.
    if (!c.opens) {
      EXPECT_EQ(logged, "");
    }
    EXPECT_EQ(store_.GetInt("Car2open"), c.opens ? 1 : 0);
    // GetInt gives 0 for a missing key too, so HasKey is what shows that nothing was saved.
    EXPECT_EQ(store_.HasKey("Car2open"), c.opens);
    EXPECT_EQ(garage_->showingOpenCar(), c.opens);
    EXPECT_EQ(openControls_->gameObject().activeSelf(), c.opens);
    using Events = std::vector<sdk::RecordingAnalytics::Event>;
    const Events opened = {{"OpenCar", {{"CarName", "Car2"}}}};
    EXPECT_EQ(analytics_.events(), c.opens ? opened : Events{});
    // Opening costs no parts.
    EXPECT_EQ(store_.GetInt("Car2parts"), c.parts);
    garage_->SwitchCar(false);
  }
}

struct LevelListCase {
  const char* what;
  std::vector<const char*> finished;
  std::vector<const char*> pressable;
};

TEST_F(GarageTest, EachFinishedLevelOpensTheNextAndItsExtraLevel) {
  // Only the level right before counts: with Level-2 alone finished, Level-3 and Level-3E open
  // while Level-2 stays shut. Level-1 needs nothing.
  const LevelListCase cases[] = {
      {"nothing finished", {}, {"Level-1"}},
      {"Level-1 finished", {"Level-1"}, {"Level-1", "Level-2", "Level-2E"}},
      {"Level-2 finished alone", {"Level-2"}, {"Level-1", "Level-3", "Level-3E"}},
      {"all finished", {"Level-1", "Level-2", "Level-3"}, {"Level-1", "Level-2", "Level-3", "Level-2E", "Level-3E"}},
  };
  store_.SetInt("Money", 0);
  Open();
  for (const LevelListCase& c : cases) {
    SCOPED_TRACE(c.what);
    store_.DeleteAll();
    // Shuts every button by hand, so one opened by the row before cannot pass for this row's.
    for (const char* name : {"Level-1", "Level-2", "Level-3", "Level-2E", "Level-3E"})
      Level(name)->GetComponent<engine::Button>()->SetInteractable(false);
    for (const char* name : c.finished) store_.SetInt(name, 1);
    garage_->OpenLevelPanel();
    for (const char* name : {"Level-1", "Level-2", "Level-3", "Level-2E", "Level-3E"}) {
      SCOPED_TRACE(name);
      bool expected = false;
      for (const char* p : c.pressable) expected = expected || std::string(p) == name;
      EXPECT_EQ(Pressable(name), expected);
    }
  }
}

TEST_F(GarageTest, TheExtraLevelOfLevelThreePlaysLevelThreeForTheCarOnItsButton) {
  std::string loaded;
  // Only Level-3 is registered, so the load works out only if Level-3E is turned into the name of
  // the level it belongs to.
  runtime_.scenes().Register("Level-3", [&loaded](engine::Scene&, std::string&) {
    loaded = "Level-3";
    return true;
  });
  store_.SetInt("Money", 0);
  Open();
  // Set the other way first, so the false below is StartLevel's doing.
  StaticScript::lastGameADSActivete = true;
  analytics_.Clear();
  garage_->StartLevel(Level("Level-3E"));
  EXPECT_TRUE(StaticScript::extraLevel);
  EXPECT_EQ(StaticScript::curLevelName, "Level-3E");
  EXPECT_EQ(StaticScript::extraLevelCarName, "Car3");
  EXPECT_FALSE(StaticScript::lastGameADSActivete);
  // The level plays the car's template, not the display car.
  EXPECT_EQ(StaticScript::curCar.get(), prefabs_[0].root);
  EXPECT_TRUE(garage_->loadingPanel->activeSelf());
  ASSERT_EQ(analytics_.events().size(), 1u);
  const auto event = analytics_.events()[0];
  EXPECT_EQ(event.name, sdk::Analytics::kEventLevelStart);
  // CarName is the car being driven, Car1, not the Car3 written on the button.
  EXPECT_EQ(event.parameters, (std::vector<sdk::AnalyticsParameter>{{sdk::Analytics::kParameterLevelName, "Level-3E"},
                                                                    {"CarName", "Car1"}}));
  // The scene is loaded over the next frames; the garage goes with the scene it was in.
  for (int i = 0; i < 20 && loaded.empty(); ++i) runtime_.Frame(static_cast<float>(kStep));
  EXPECT_EQ(loaded, "Level-3");
  EXPECT_EQ(runtime_.scenes().activeSceneName(), "Level-3");
}

TEST_F(GarageTest, AnOrdinaryLevelIsNoExtraLevel) {
  runtime_.scenes().Register("Level-1", [](engine::Scene&, std::string&) { return true; });
  store_.SetInt("Money", 0);
  Open();
  // As if an extra level had been played before; an ordinary one has to clear the flag.
  StaticScript::extraLevel = true;
  garage_->StartLevel(Level("Level-1"));
  EXPECT_FALSE(StaticScript::extraLevel);
  EXPECT_EQ(StaticScript::curLevelName, "Level-1");
}

TEST_F(GarageTest, TheRatingPanelIsOfferedOnceAfterTheFirstLevel) {
  engine::GameObject* panel = engine::GameObject::Create("RatingPanel", &canvas_->transform());
  panel->AddComponent<engine::RectTransform>();
  // The fixture leaves ratingPanel unset, so this test builds one, before Open() since the offer
  // comes as the garage starts.
  garage_->ratingPanel = panel->AddComponent<AnimatorControllerForUi>();
  panel->SetActive(false);
  store_.SetInt("Money", 0);
  store_.SetInt("Level-1", 1);
  Open();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(store_.GetInt("GooglePlayReview"), 1);
}

}  // namespace
}  // namespace game::test
