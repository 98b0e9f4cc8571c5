// Interface images drawn over the frame: where they land, how much a filled one shows, and that a
// disabled canvas shows nothing.
#include <gtest/gtest.h>

#include "engine/app/window.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/text.h"
#include "engine/render/screenshot.h"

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

namespace {

TEST_F(UiScreenshotTest, CyrillicAndLatinTextShowGlyphs) {
  ASSERT_TRUE(opened_);
  engine::GameObject* go = engine::GameObject::Create("Message", &root_->transform());
  auto* rt = go->AddComponent<engine::RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  auto* text = go->AddComponent<engine::Text>();
  text->fontSize = 160;
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->color = {1, 0, 0, 1};
  auto redPixels = [&] {
    window_.sceneRenderer().Render(480, 270);
    window_.uiRenderer().Render(480, 270);
    const std::vector<std::uint8_t> p = window_.renderer().ReadPixels(480, 270);
    if (const char* dir = std::getenv("VORNHAUL_TEST_SHOTS")) {
      std::string error;
      engine::Screenshot::WritePng(std::string(dir) + "/text-" + std::to_string(p.size() % 7) + text->text.substr(0, 4) + ".png", 480, 270, p, error);
    }
    int count = 0;
    for (std::size_t i = 0; i < p.size(); i += 4) count += (p[i] > 200 && p[i + 1] < 80) ? 1 : 0;
    return count;
  };
  EXPECT_EQ(redPixels(), 0);
  text->text = "Время вышло";
  const int cyrillic = redPixels();
  EXPECT_GT(cyrillic, 800);
  // Glyphs of their own, not the replacement mark.
  const engine::Font& font = *engine::Font::Default();
  EXPECT_NE(font.GlyphFor(U'В').uvMin, font.GlyphFor(0x10FFFF).uvMin);
  EXPECT_NE(font.GlyphFor(U'ш').uvMin, font.GlyphFor(U'В').uvMin);
  text->text = "Time's up";
  EXPECT_GT(redPixels(), 500);
  // Wrapping: a line too long for the rectangle breaks at spaces.
  text->text = "Время вышло Время вышло Время вышло";
  EXPECT_EQ(text->Lines(1000.0f).size(), 3u);
  text->wrap = false;
  EXPECT_EQ(text->Lines(1000.0f).size(), 1u);
}

}  // namespace

namespace {

TEST_F(UiScreenshotTest, AMaskClipsItsChildrenAndACutOutDrawsOnlyOutsideIt) {
  ASSERT_TRUE(opened_);
  // A mask over the left half of the screen; under it a red image that would cover everything.
  engine::GameObject* holder = engine::GameObject::Create("Window", &root_->transform());
  auto* rt = holder->AddComponent<engine::RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {0.5f, 1};
  rt->sizeDelta = {0, 0};
  holder->AddComponent<engine::Image>()->color = {0, 0, 1, 1};
  auto* mask = holder->AddComponent<engine::Mask>();
  mask->showMaskGraphic = false;
  engine::GameObject* child = engine::GameObject::Create("Content", &holder->transform());
  auto* childRect = child->AddComponent<engine::RectTransform>();
  childRect->anchorMin = {0, 0};
  childRect->anchorMax = {2, 1};  // twice the mask's width
  childRect->sizeDelta = {0, 0};
  engine::Image* red = child->AddComponent<engine::Image>();
  red->color = {1, 0, 0, 1};
  EXPECT_GT(RedAt(0.25f, 0.5f), 0.9f);
  EXPECT_LT(RedAt(0.75f, 0.5f), 0.3f);  // clipped
  // Compared the other way, the same image shows only where the mask is not.
  red->stencilComparison = engine::StencilComparison::NotEqual;
  EXPECT_LT(RedAt(0.25f, 0.5f), 0.3f);
  EXPECT_GT(RedAt(0.75f, 0.5f), 0.9f);
}

}  // namespace

namespace {

// A gauge needle: a thin bar standing on its pivot at the middle of the screen, turned about z.
TEST_F(UiScreenshotTest, ATurnedElementTurnsItsPictureAndItsChildrenAboutItsPivot) {
  ASSERT_TRUE(opened_);
  engine::GameObject* needle = engine::GameObject::Create("Needle", &root_->transform());
  auto* rt = needle->AddComponent<engine::RectTransform>();
  rt->pivot = {0.5f, 0.0f};
  rt->sizeDelta = {40, 400};  // reference units: the canvas is 1920 × 1080 over 480 × 270
  needle->AddComponent<engine::Image>()->color = {1, 0, 0, 1};
  EXPECT_GT(RedAt(0.5f, 0.25f), 0.9f) << "upright: above the middle";
  EXPECT_LT(RedAt(0.35f, 0.5f), 0.3f);
  // A quarter turn counter-clockwise lays it to the left of the pivot.
  needle->transform().SetLocalEulerAngles({0, 0, 90});
  EXPECT_LT(RedAt(0.5f, 0.25f), 0.3f);
  EXPECT_GT(RedAt(0.35f, 0.5f), 0.9f);
  EXPECT_LT(RedAt(0.65f, 0.5f), 0.3f);
  // A child turns with it: a tip on the needle's far end lands far left.
  engine::GameObject* tip = engine::GameObject::Create("Tip", &needle->transform());
  auto* tipRect = tip->AddComponent<engine::RectTransform>();
  tipRect->anchorMin = tipRect->anchorMax = {0.5f, 1.0f};
  tipRect->sizeDelta = {80, 80};
  tip->AddComponent<engine::Image>()->color = {1, 0, 0, 1};
  EXPECT_GT(RedAt(0.5f - 400.0f / 1920.0f, 0.5f), 0.9f);
}

}  // namespace
