// The upgrade row and panel: the prices of every step, which price the balance covers, buying a
// step, and an upgrade at its last step.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/garage/garage.h"
#include "garage_fixture.h"
#include "sdk/analytics/analytics.h"

namespace game::test {
namespace {

struct PriceCase {
  int carPrice;
  int steps;
  int level;
  int price;
};

TEST(UpgradePrice, AFifthOfTheCarsPriceSpreadOverTheStepsIn32BitFloats) {
  constexpr int kMax = std::numeric_limits<int>::max();
  const PriceCase cases[] = {
      {1000, 3, 0, 66},  {1000, 3, 1, 133},  {1000, 3, 2, 200},
      {2500, 4, 0, 125}, {2500, 4, 1, 250},  {2500, 4, 2, 375}, {2500, 4, 3, 500},
      {2000, 5, 0, 80},  {2000, 5, 4, 400},  {2000, 2, 1, 400},
      // The 32-bit product falls just below the whole number, which truncation makes one less.
      {1135, 7, 6, 226},  // exactly 227
      {2270, 7, 6, 453},  // exactly 454
      {174, 6, 4, 28},    // exactly 29
      // A saved level outside 0 … steps is held at the nearest end.
      {1000, 3, -4, 66}, {1000, 3, 9, 266},
      // No steps: no price fits in an int; it saturates instead of wrapping.
      {1000, 0, 0, kMax}, {0, 0, 0, 0},
      {kMax, 1, 0, 429496736},
  };
  for (const PriceCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.carPrice) + " with " + std::to_string(c.steps) + " steps at level " +
                 std::to_string(c.level));
    EXPECT_EQ(Garage::UpgradePrice(c.carPrice, c.steps, c.level), c.price);
  }
}

class UpgradePanelTest : public GarageTest {
 protected:
  void OpenWith(int money) {
    store_.SetInt("Money", money);
    Open();
  }
};

TEST_F(UpgradePanelTest, TheRowShowsTheNextStepOfEveryUpgradeOfTheCarOnShow) {
  store_.SetInt("Car1Armor", 1);
  store_.SetInt("Car1Wheels", 2);    // its last step
  store_.SetInt("Car1Turbo", 9);     // saved past the last step by an older build
  OpenWith(100);
  struct Row {
    const char* upgrade;
    const char* price;
    int level;
    bool red;
  };
  // Car1 costs 1000.
  const Row rows[] = {{"Engine", "40", 0, false},  {"Transmission", "40", 0, false}, {"wheelBreakTorqueLevel", "50", 0, false},
                      {"Fuel", "50", 0, false},    {"Turbo", "Max", 4, true},        {"Armor", "133", 1, true},
                      {"Wheels", "Max", 2, true},  {"Weapons", "66", 0, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.upgrade);
    EXPECT_EQ(ButtonPrice(row.upgrade)->text, row.price);
    EXPECT_EQ(ButtonBar(row.upgrade)->curLevel, row.level);
    EXPECT_EQ(ButtonPrice(row.upgrade)->color.g < 0.5f, row.red);
  }
  // Switching to another car prices the row from that car.
  store_.SetInt("Car2open", 1);
  garage_->SwitchCar(true);
  EXPECT_EQ(ButtonPrice("Engine")->text, "100");
  EXPECT_EQ(ButtonPrice("Wheels")->text, "250");
}

struct CoverCase {
  int money;
  bool pressable;
};

TEST_F(UpgradePanelTest, TheBuyButtonIsPressableExactlyWhenTheBalanceCoversThePrice) {
  // Car1's Armor at level 1: 133.
  const CoverCase cases[] = {{132, false}, {133, true}, {10000, true}, {0, false}};
  store_.SetInt("Car1Armor", 1);
  OpenWith(0);
  for (const CoverCase& c : cases) {
    SCOPED_TRACE(c.money);
    store_.SetInt("Money", c.money);
    garage_->RefreshUpgradeButtons();
    EXPECT_EQ(ButtonPrice("Armor")->color.g < 0.5f, !c.pressable);
    garage_->OpenUpgradePanel(Button("Armor"));
    EXPECT_EQ(PanelText("Price")->text, "133");
    EXPECT_EQ(Buy()->interactable(), c.pressable);
    EXPECT_EQ(PanelText("Price")->color.g < 0.5f, !c.pressable);
    // Exactly one click set by code: Upgrade when covered, NotMoney otherwise.
    EXPECT_EQ(Buy()->onClick.listenerCount(), 1u);
    analytics_.Clear();
    Buy()->onClick.Invoke();
    EXPECT_EQ(analytics_.Count(c.pressable ? "Upgrade" : "NotMoney"), 1u);
    EXPECT_EQ(store_.GetInt("Car1Armor"), c.pressable ? 2 : 1);
    store_.SetInt("Car1Armor", 1);
  }
}

TEST_F(UpgradePanelTest, APurchaseRaisesTheLevelTakesThePriceAndLogsInOrder) {
  OpenWith(100);
  garage_->OpenUpgradePanel(Button("Weapons"));
  EXPECT_EQ(PanelText("Description")->text, "Weapons makes the car better");
  analytics_.Clear();
  garage_->Upgrade();
  EXPECT_EQ(store_.GetInt("Car1Weapons"), 1);
  EXPECT_EQ(store_.GetInt("Money"), 34);
  EXPECT_EQ(garage_->money->text, "34");
  EXPECT_EQ(ButtonPrice("Weapons")->text, "133");
  EXPECT_EQ(ButtonBar("Weapons")->curLevel, 1);
  // The car shows the weapon its new level fits.
  EXPECT_TRUE(displays_[0].weapons[0]->activeSelf());
  const auto events = analytics_.events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, sdk::Analytics::kEventSpendVirtualCurrency);
  EXPECT_EQ(events[1], (sdk::RecordingAnalytics::Event{"Upgrade", {{"CarName", "Car1"}, {"UpgradeName", "Weapons"}, {"UpgradeLevel", 1}}}));
  EXPECT_EQ(events[2], (sdk::RecordingAnalytics::Event{"OpenUpgradePanel", {{"UpgradeName", "Weapons"}}}));
  // The panel shows the next step, which 34 does not cover.
  EXPECT_EQ(PanelText("Price")->text, "133");
  EXPECT_FALSE(Buy()->interactable());
}

TEST_F(UpgradePanelTest, AnUpgradeAtItsLastStepShowsMaxAndCannotBeBought) {
  store_.SetInt("Car1Wheels", 2);
  OpenWith(100000);
  EXPECT_EQ(ButtonPrice("Wheels")->text, "Max");
  garage_->OpenUpgradePanel(Button("Wheels"));
  EXPECT_EQ(PanelText("Price")->text, "MAX");
  EXPECT_FALSE(Buy()->interactable());
  // The panel's bar shows the button's two steps, both full.
  auto* bar = garage_->upgradePanel->transform().Find("Progress")->gameObject().GetComponent<ProgressBarUpgrade>();
  std::vector<bool> shown, full;
  for (const auto& indicator : bar->allIndicator) {
    shown.push_back(indicator->activeSelf());
    full.push_back(indicator->transform().GetChild(0)->gameObject().activeSelf());
  }
  EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false, false}));
  EXPECT_EQ(full, (std::vector<bool>{true, true, false, false, false}));
  // A click that arrives anyway buys nothing.
  garage_->Upgrade();
  EXPECT_EQ(store_.GetInt("Car1Wheels"), 2);
  EXPECT_EQ(store_.GetInt("Money"), 100000);
}

}  // namespace
}  // namespace game::test
