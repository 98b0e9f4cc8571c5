// The cut-out overlay: an image that always draws where the stencil differs from its masks' depth,
// so under a mask it covers everything but the mask's shape, whatever its scene data says.
#include "game/ui/cutout_mask_ui.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/reflect/json.h"
#include "engine/reflect/read_context.h"
#include "engine/reflect/scene_reader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/mask.h"

namespace {

constexpr const char* kTutorialScene = R"j({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Hole", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [200, 200]}},
      {"type": "Image"}, {"type": "Mask", "fields": {"showMaskGraphic": false}}],
     "children": [
      {"name": "Darkness", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [1920, 1080]}},
        {"type": "CutoutMaskUi", "fields": {"color": [0, 0, 0, 0.7], "raycastTarget": false,
                                            "stencilComparison": "Default"}}]}]}]}
]})j";

TEST(CutoutMaskUi, DrawsOutsideItsMaskEvenWhenTheSceneSaysOtherwise) {
  engine::Runtime runtime;
  engine::ReadContext context("scenes/Garage.json");
  const auto roots = engine::SceneReader::ReadScene(engine::Json::parse(kTutorialScene), context, nullptr);
  engine::GameObject& darkness = roots[0]->transform().Find("Hole")->Find("Darkness")->gameObject();
  auto* overlay = darkness.GetComponent<game::CutoutMaskUi>();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->stencilComparison, engine::StencilComparison::NotEqual);
  EXPECT_EQ(overlay->color, (engine::Color{0, 0, 0, 0.7f}));
  // It is an image like any other for the renderer and the event system.
  EXPECT_NE(darkness.GetComponent<engine::Image>(), nullptr);
  EXPECT_FALSE(overlay->raycastTarget);

  // Hidden and shown again, it is still a cut-out.
  overlay->stencilComparison = engine::StencilComparison::Always;
  darkness.SetActive(false);
  darkness.SetActive(true);
  EXPECT_EQ(overlay->stencilComparison, engine::StencilComparison::NotEqual);
}

// The raycast flag is a plain stored flag: a darkening that takes touches blocks the screen, one
// that does not lets them through to what lies under it.
TEST(CutoutMaskUi, ItsRaycastFlagDecidesWhetherItTakesTouches) {
  engine::Runtime runtime;
  engine::Canvas::SetScreenSize({1920, 1080});
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::RectTransform>();
  engine::GameObject* below = engine::GameObject::Create("Button", &canvas->transform());
  below->AddComponent<engine::RectTransform>();
  auto* target = below->AddComponent<engine::Image>();
  engine::GameObject* cover = engine::GameObject::Create("Darkness", &canvas->transform());
  cover->AddComponent<engine::RectTransform>()->sizeDelta = {1920, 1080};
  auto* overlay = cover->AddComponent<game::CutoutMaskUi>();
  EXPECT_EQ(overlay->stencilComparison, engine::StencilComparison::NotEqual);
  EXPECT_TRUE(overlay->raycastTarget);
  EXPECT_EQ(engine::EventSystem::Hit({960, 540}), overlay);
  overlay->raycastTarget = false;
  EXPECT_FALSE(overlay->raycastTarget);
  EXPECT_EQ(engine::EventSystem::Hit({960, 540}), target);
}

}  // namespace
