// The paint shop: trying paints on the car on show, the buy button only for a paint the car does
// not own, buying, and leaving the menu putting the owned paint back.
#include "game/garage/color_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/state/car_color.h"
#include "garage_fixture.h"

namespace game::test {
namespace {

// Puts three paints on the first display car and a color menu on the garage screen, then steps
// through the paints and checks the car, the store and the buy button. The menu sits on a screen
// object that is still inactive, so a test writes the balance and the owned paint first and calls
// Open() before using the menu. The car's CarColor shows the paint being tried, while the store's
// Car1material holds the one owned.
class ColorMenuTest : public GarageTest {
 protected:
  ColorMenuTest() {
    paint_ = displays_[0].root->AddComponent<CarColor>();
    for (const char* name : {"car1_blue", "car1_red", "car1_yellow"}) {
      auto material = std::make_shared<engine::Material>();
      material->SetName(name);
      paint_->materials.emplace_back(name, material);
    }
    auto* body = engine::GameObject::Create("Body", &displays_[0].root->transform())->AddComponent<engine::MeshRenderer>();
    // The body starts in materials[0], car1_blue, the paint the first test finds saved as the
    // car's own after Open().
    body->SetSharedMaterial(paint_->materials[0]);
    paint_->meshRenderers.emplace_back(body);
    menu_ = screen_->AddComponent<ColorMenu>();
    menu_->colorPrice = 300;
    buy_ = engine::GameObject::Create("ByButton", &canvas_->transform());
    buy_->AddComponent<engine::RectTransform>();
    buy_->AddComponent<engine::Button>();
    buy_->SetActive(false);
    menu_->ByButton = buy_;
  }
  // Hides GarageTest::Pressable, which takes a level's name; here it is the paint's buy button
  // that is asked about.
  bool Pressable() const { return buy_->GetComponent<engine::Button>()->interactable(); }

  CarColor* paint_ = nullptr;
  ColorMenu* menu_ = nullptr;
  engine::GameObject* buy_ = nullptr;
};

struct ArrowCase {
  bool direct;
  const char* shown;
  bool buyShown;
};

TEST_F(ColorMenuTest, TheArrowsTryEachPaintAndOfferOnlyTheOnesNotOwned) {
  store_.SetInt("Money", 1000);
  Open();
  EXPECT_EQ(menu_->garage.get(), garage_);
  ASSERT_EQ(store_.GetString("Car1material"), "car1_blue");
  // Each row goes on from the paint the row before left: forward from blue gives red, yellow, then
  // wraps to blue, and back from blue wraps to yellow. Only blue is owned, so only there is the
  // button hidden.
  const ArrowCase steps[] = {{true, "car1_red", true},   {true, "car1_yellow", true}, {true, "car1_blue", false},
                             {false, "car1_yellow", true}, {false, "car1_red", true},  {false, "car1_blue", false}};
  for (const ArrowCase& s : steps) {
    SCOPED_TRACE(s.shown);
    menu_->SwitchColor(s.direct);
    EXPECT_EQ(menu_->curMaterialName, s.shown);
    EXPECT_EQ(paint_->CurrentMaterial(), s.shown);
    EXPECT_EQ(buy_->activeSelf(), s.buyShown);
  }
}

TEST_F(ColorMenuTest, TheBuyButtonIsPressableOnlyWhenTheBalanceCoversThePaint) {
  const std::pair<int, bool> cases[] = {{299, false}, {300, true}};
  store_.SetInt("Money", 0);
  Open();
  for (const auto& [money, pressable] : cases) {
    SCOPED_TRACE(money);
    store_.SetInt("Money", money);
    menu_->SwitchColor(true);
    EXPECT_TRUE(buy_->activeSelf());
    EXPECT_EQ(Pressable(), pressable);
    menu_->ExitInColorMenu();
  }
}

TEST_F(ColorMenuTest, BuyingMakesThePaintTheCarsOwn) {
  store_.SetInt("Money", 1000);
  Open();
  menu_->OpenColorMenu();
  // One step back from car1_blue wraps to car1_yellow; at 300 the balance goes from 1000 to 700.
  menu_->SwitchColor(false);
  analytics_.Clear();
  menu_->ByColor();
  EXPECT_EQ(store_.GetString("Car1material"), "car1_yellow");
  EXPECT_EQ(store_.GetInt("Money"), 700);
  EXPECT_EQ(garage_->money->text, "700");
  EXPECT_FALSE(buy_->activeSelf());
  const auto events = analytics_.events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, sdk::Analytics::kEventSpendVirtualCurrency);
  EXPECT_EQ(events[1], (sdk::RecordingAnalytics::Event{"ByColor", {{"ColorName", "car1_yellow"}}}));
  // Leaving now keeps the paint bought.
  menu_->ExitInColorMenu();
  EXPECT_EQ(paint_->CurrentMaterial(), "car1_yellow");
}

TEST_F(ColorMenuTest, LeavingTheMenuPutsTheOwnedPaintBack) {
  store_.SetInt("Money", 1000);
  store_.SetString("Car1material", "car1_red");
  Open();
  EXPECT_EQ(paint_->CurrentMaterial(), "car1_red");
  // From the owned red, two steps forward: yellow, then round to blue.
  menu_->SwitchColor(true);
  menu_->SwitchColor(true);
  EXPECT_EQ(paint_->CurrentMaterial(), "car1_blue");
  menu_->ExitInColorMenu();
  EXPECT_EQ(paint_->CurrentMaterial(), "car1_red");
  EXPECT_EQ(store_.GetInt("Money"), 1000);
}

}  // namespace
}  // namespace game::test
