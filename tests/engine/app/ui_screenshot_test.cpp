// Interface images drawn over the frame: where they land, how much a filled one shows, and that a
// disabled canvas shows nothing.
#include <gtest/gtest.h>

#include "engine/app/window.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace {

class UiScreenshotTest : public testing::Test {
 protected:
  UiScreenshotTest() {
    std::string error;
    opened_ = window_.Open("ui", 480, 270, true, error);
    EXPECT_TRUE(opened_) << error;
    root_ = engine::GameObject::Create("HUD");
    canvas_ = root_->AddComponent<engine::Canvas>();
    root_->AddComponent<engine::RectTransform>();
  }
  engine::Image* Bar(const engine::Color& color) {
    engine::GameObject* go = engine::GameObject::Create("Bar", &root_->transform());
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    auto* image = go->AddComponent<engine::Image>();
    image->color = color;
    return image;
  }
  // Red at a point given in fractions of the frame, top-left origin.
  float RedAt(float x, float y) {
    window_.sceneRenderer().Render(480, 270);
    window_.uiRenderer().Render(480, 270);
    const std::vector<std::uint8_t> pixels = window_.renderer().ReadPixels(480, 270);
    return pixels[(std::size_t(y * 269) * 480 + std::size_t(x * 479)) * 4] / 255.0f;
  }

  engine::Runtime runtime_;
  engine::Window window_;
  bool opened_ = false;
  engine::GameObject* root_ = nullptr;
  engine::Canvas* canvas_ = nullptr;
};

TEST_F(UiScreenshotTest, AHalfFilledBarCoversHalfAndADisabledCanvasNothing) {
  ASSERT_TRUE(opened_);
  engine::Image* bar = Bar({1, 0, 0, 1});
  bar->type = engine::ImageType::Filled;
  bar->SetFillAmount(0.5f);
  EXPECT_GT(RedAt(0.2f, 0.5f), 0.9f);
  EXPECT_LT(RedAt(0.8f, 0.5f), 0.3f);
  bar->fillOrigin = 1;  // from the right
  EXPECT_LT(RedAt(0.2f, 0.5f), 0.3f);
  EXPECT_GT(RedAt(0.8f, 0.5f), 0.9f);
  bar->fillMethod = engine::FillMethod::Vertical;
  bar->fillOrigin = 0;  // from the bottom
  EXPECT_GT(RedAt(0.5f, 0.8f), 0.9f);
  EXPECT_LT(RedAt(0.5f, 0.2f), 0.3f);
  canvas_->SetEnabled(false);
  EXPECT_LT(RedAt(0.5f, 0.8f), 0.3f);
}

TEST(ImageFill, IsAlwaysWithinZeroAndOne) {
  engine::Runtime runtime;
  auto* image = engine::GameObject::Create("Fuel")->AddComponent<engine::Image>();
  const struct {
    float set, expected;
  } cases[] = {{0.25f, 0.25f}, {1.5f, 1.0f}, {-0.5f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const auto& c : cases) {
    image->SetFillAmount(c.set);
    EXPECT_EQ(image->fillAmount(), c.expected) << c.set;
  }
}

}  // namespace
