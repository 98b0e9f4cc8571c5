/*
 * Checks where UI elements land and which sprite files load. The layout tests set a
 * RectTransform's fields and compare the rectangle it works out, either in a given parent or
 * through its parents up to a Canvas scaled from the screen size. The sprite tests read single
 * pixels of generated pictures, then load bad files from a temporary folder and compare the
 * errors. The screen size is static state of Canvas, so a test that changes it has to put it back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/prefs/temp_data_dir.h"
#include "engine/reflect/asset_registry.h"
#include "engine/reflect/content.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"

using engine::UiRect;

namespace {

// Compares each edge on its own, so a failure tells which one is off; the tolerance absorbs float
// rounding.
void ExpectRect(const UiRect& r, glm::vec2 min, glm::vec2 max) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, min.y, 1e-3f);
  EXPECT_NEAR(r.max.x, max.x, 1e-3f);
  EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

TEST(RectTransform, AnchorsPivotAndOffsetsPlaceTheElementInItsParent) {
  // y grows upwards: the top-left case hangs from anchor y 1080, moves down 20 to 1060 and, with
  // its pivot at the top, reaches down to 980. sizeDelta adds to the span between the anchors:
  // full width with margins is 1920 - 80 = 1840 wide, centred on 960, so x runs from 40 to 1880.
  const UiRect parent{{0, 0}, {1920, 1080}};
  const struct {
    const char* label;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    glm::vec2 min, max;
  } cases[] = {
      {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490}, {1060, 590}},
      {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {20, -20}, {300, 80}, {20, 980}, {320, 1060}},
      {"bottom-right, pivot bottom-right", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 100}, {1810, 10}, {1910, 110}},
      {"stretched full width with margins", {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-80, 120}, {40, 40}, {1880, 160}},
      {"stretched both ways", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {1920, 1080}},
  };
  engine::Runtime runtime;
  // One element serves all the cases, so the loop has to set all five layout fields; one left out
  // would carry over from the case before.
  auto* rt = engine::GameObject::Create("Element")->AddComponent<engine::RectTransform>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.position;
    rt->sizeDelta = c.sizeDelta;
    ExpectRect(rt->RectIn(parent), c.min, c.max);
  }
}

TEST(Canvas, ScalesFromTheReferenceAndNestsRectangles) {
  engine::Runtime runtime;
  engine::GameObject* root = engine::GameObject::Create("HUD");
  auto* canvas = root->AddComponent<engine::Canvas>();
  root->AddComponent<engine::RectTransform>();
  // 1280 × 720 is the reference shrunk by two thirds either way; a wider phone gets more width.
  EXPECT_NEAR(canvas->ScaleFor({1280, 720}), 2.0f / 3.0f, 1e-5f);
  EXPECT_NEAR(canvas->ScaleFor({3840, 2160}), 2.0f, 1e-5f);
  // At 1 the height alone decides: 1080 / 1080 = 1, where the width would give 2400 / 1920 = 1.25.
  canvas->matchWidthOrHeight = 1.0f;
  EXPECT_NEAR(canvas->ScaleFor({2400, 1080}), 1.0f, 1e-5f);
  ExpectRect(canvas->RectFor({2400, 1080}), {0, 0}, {2400, 1080});
  canvas->matchWidthOrHeight = 0.5f;

  // The scale is 2/3 here, so the canvas still measures 1280 / (2/3) = 1920 by 1080 units, and the
  // rectangles below are in those units, not in pixels.
  engine::Canvas::SetScreenSize({1280, 720});
  engine::GameObject* panel = engine::GameObject::Create("Panel", &root->transform());
  auto* panelRect = panel->AddComponent<engine::RectTransform>();
  panelRect->anchorMin = {0, 0};
  panelRect->anchorMax = {0.5f, 1};
  panelRect->sizeDelta = {0, 0};
  engine::GameObject* arrow = engine::GameObject::Create("FuelArrow", &panel->transform());
  auto* arrowRect = arrow->AddComponent<engine::RectTransform>();
  // The default anchors and pivot centre the arrow in the 960 x 1080 panel, at (480, 540); 50 and
  // 25 to either side give the expected edges.
  arrowRect->sizeDelta = {100, 50};
  ExpectRect(panelRect->WorldRect(), {0, 0}, {960, 1080});
  ExpectRect(arrowRect->WorldRect(), {430, 515}, {530, 565});
  engine::Canvas::SetScreenSize({1920, 1080});
}

}  // namespace

#include "engine/reflect/content.h"
#include "engine/ui/sprite.h"

namespace {

TEST(Sprites, GeneratedShapesHaveSoftEdgesAndIconsTheirColours) {
  engine::Runtime runtime;
  std::unique_ptr<engine::Content> contentOwner = *engine::Content::Open(engine::Content::DefaultRoot());
  engine::Content& content = *contentOwner;
  // Turns fractions of the picture into the address of a pixel's four bytes. Scaling by side - 1
  // keeps 1.0 on the last pixel instead of one past it: in a row of 128, 0.5 gives 63.5, cut to
  // column 63.
  auto pixel = [](const engine::Sprite& s, float x, float y) {
    return &s.rgba()[(std::size_t(y * float(s.height() - 1)) * std::size_t(s.width()) + std::size_t(x * float(s.width() - 1))) * 4];
  };
  const auto coin = *content.assets().Load<engine::Sprite>("sprites/coin_icon");
  EXPECT_EQ(pixel(*coin, 0.0f, 0.0f)[3], 0);  // outside every shape
  const std::uint8_t* gold = pixel(*coin, 0.5f, 0.35f);
  EXPECT_EQ(gold[3], 255);
  EXPECT_GT(gold[0], 200);
  EXPECT_LT(gold[2], 120);
  const auto rounded = *content.assets().Load<engine::Sprite>("sprites/rounded");
  EXPECT_EQ(pixel(*rounded, 0.5f, 0.5f)[3], 255);
  EXPECT_LT(pixel(*rounded, 0.0f, 0.0f)[3], 40);  // the corner is cut off
  EXPECT_GT(rounded->border(), 0.0f);
}

// Sprites are painted at load, pixel by pixel: sides beyond a texture's and work beyond a moment
// are refused before anything is allocated or painted. A picture's size is read from its header.
TEST(Sprites, SidesAndPaintingBeyondTheirRangeAreRefusedNamingTheField) {
  // The points zigzag between x 0 and 1 while y climbs from 0 to 1. The size is within its own
  // limit; what is refused is the work, 2048 x 2048 pixels against 256 edges, about a billion
  // pairs.
  std::string polygon = R"({"generator": "icon", "size": 2048, "shapes": [{"shape": "polygon", "points": [)";
  for (int i = 0; i < 256; ++i) polygon += (i > 0 ? ", [" : "[") + std::to_string(i % 2) + ", " + std::to_string(i / 255.0) + "]";
  polygon += "]}]}";
  // A PNG whose header claims 10000 x 10000 pixels: 400 MB once decoded, from a file of 33 bytes.
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x27\x10\0\0\x27\x10\x08\x06\0\0\0\0\0\0\0", 33);
  struct Case {
    const char* file;
    std::string text;
    // Empty when the error concerns the whole file and not one of its JSON fields, as for the PNG.
    const char* field;
    // Only a part of the expected message, since it is searched for and not compared whole.
    const char* message;
  };
  const Case cases[] = {
      {"sprites/huge.json", R"({"generator": "circle", "size": 100000})", "size", "expects a value from 2 to 2048"},
      {"sprites/long.json", R"({"generator": "needle", "length": 1e9})", "length", "expects a value from 1 to 2046"},
      {"sprites/wide.json", R"({"generator": "needle", "width": -3})", "width", "expects a value from 1 to 2046"},
      {"sprites/ring.json", R"({"generator": "ring", "thickness": 1e30})", "thickness", "expects a value from 0 to 2048"},
      {"sprites/busy.json", polygon, "shapes[0]", "cover too much to paint"},
      {"images/huge.png", png, "", "is 10000 x 10000 pixels; a side is 1 to 8192"},
  };
  engine::TempDataDir dir;
  for (const char* folder : {"sprites", "images"}) std::filesystem::create_directories(dir.path() / folder);
  for (const Case& c : cases) engine::TempDataDir::Write(dir.path() / c.file, c.text);
  engine::AssetRegistry assets{engine::ContentDirectory(dir.path())};
  for (const Case& c : cases) {
    if (const auto loaded = assets.LoadFile(c.file); loaded.ok()) {
      ADD_FAILURE() << c.file << " was accepted";
    } else {
      EXPECT_EQ(loaded.error().file(), c.file);
      EXPECT_EQ(loaded.error().field(), c.field) << loaded.error().what();
      EXPECT_NE(loaded.error().message().find(c.message), std::string::npos) << loaded.error().what();
    }
  }
}

}  // namespace
