// A car's paint: the saved paint put on at start, stepping through the paints round both ends,
// and a saved paint that matches none of the car's.
#include "game/state/car_color.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "state_test.h"

namespace game {
namespace {

engine::AssetRef<engine::Material> Paint(const std::string& name) {
  auto material = std::make_shared<engine::Material>();
  material->SetName(name);
  return engine::AssetRef<engine::Material>(name, material);
}

class CarColorTest : public StateTest {
 protected:
  /// A car of three paints and two painted parts, wearing the template's own paint `worn`.
  CarColor* Car(const std::string& name, const std::string& worn = "car_blue") {
    engine::GameObject* car = engine::GameObject::Create(name);
    car->SetActive(false);
    auto* color = car->AddComponent<CarColor>();
    for (const char* paint : {"car_blue", "car_red", "car_yellow"}) color->materials.push_back(Paint(paint));
    for (const char* part : {"Body", "Doors"}) {
      auto* renderer = engine::GameObject::Create(part, &car->transform())->AddComponent<engine::MeshRenderer>();
      renderer->SetSharedMaterial(Paint(worn));
      // A part repainted once before wears its own copy, named after the paint with a suffix.
      if (std::string(part) == "Doors") renderer->material();
      color->meshRenderers.emplace_back(renderer);
    }
    return color;
  }
  static std::vector<std::string> Worn(const CarColor& color) {
    std::vector<std::string> worn;
    for (const auto& renderer : color.meshRenderers) worn.push_back(renderer->drawnMaterial()->name());
    return worn;
  }
  void Start(CarColor& color) {
    color.gameObject().SetActive(true);
    runtime_.Frame(static_cast<float>(kStep));
  }
};

TEST_F(CarColorTest, AFirstAppearanceSavesTheCarsOwnPaint) {
  CarColor* color = Car("Car1(Clone)");
  Start(*color);
  EXPECT_EQ(store_.GetString("Car1material"), "car_blue");
  EXPECT_EQ(Worn(*color), (std::vector<std::string>{"car_blue", "car_blue"}));
}

TEST_F(CarColorTest, TheSavedPaintIsPutOnWhereverTheCarAppears) {
  store_.SetString("Car1material", "car_yellow");
  CarColor* inLevel = Car("Car1(Clone)");
  Start(*inLevel);
  EXPECT_EQ(Worn(*inLevel), (std::vector<std::string>{"car_yellow", "car_yellow"}));
  EXPECT_EQ(inLevel->CurrentMaterial(), "car_yellow");
}

TEST_F(CarColorTest, ASavedPaintThatMatchesNothingLeavesTheTemplatesPaint) {
  store_.SetString("Car1material", "car_purple");
  CarColor* color = Car("Car1", "car_chrome");
  Start(*color);
  EXPECT_EQ(Worn(*color), (std::vector<std::string>{"car_chrome", "car_chrome (Instance)"}));
  EXPECT_EQ(store_.GetString("Car1material"), "car_purple");
  // Stepping from a paint the car does not list changes nothing.
  EXPECT_EQ(color->SwitchMaterial(true), "car_chrome");
}

TEST_F(CarColorTest, SteppingWrapsRoundBothEnds) {
  CarColor* color = Car("Car1");
  Start(*color);
  const std::vector<std::string> forward = {"car_red", "car_yellow", "car_blue", "car_red"};
  for (const std::string& expected : forward) EXPECT_EQ(color->SwitchMaterial(true), expected);
  const std::vector<std::string> back = {"car_blue", "car_yellow", "car_red", "car_blue"};
  for (const std::string& expected : back) EXPECT_EQ(color->SwitchMaterial(false), expected);
  EXPECT_EQ(Worn(*color), (std::vector<std::string>{"car_blue", "car_blue"}));
  // Browsing saves nothing.
  EXPECT_EQ(store_.GetString("Car1material"), "car_blue");
}

}  // namespace
}  // namespace game
