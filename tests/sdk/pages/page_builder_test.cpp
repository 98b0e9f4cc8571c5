/*
 * Exercises the builder that puts service pages over the game: the layout of a page's parts, its
 * fit on different screens, how it takes presses from what lies beneath, its life across closing
 * and scene loads, and the translation of its texts. Pages are opened through static calls and
 * found again by name, and a press reaches a button only if no open page covers it. Closing takes
 * effect at once, but the object is freed only when a frame runs. The last test reads the pixels
 * of the generated sprites directly.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/locale/localization.h"
#include "engine/ui/image.h"
#include "sdk/pages/page_builder.h"
#include "sdk/pages/page_sprites.h"
#include "sdk/pages/service_harness.h"

namespace {

using sdk::PageBuilder;

class PageBuilderTest : public test::ServiceTest {
 protected:
  // A game screen under the pages: a canvas of its own with a button in the middle.
  engine::Button* GameButton() {
    engine::GameObject* root = engine::GameObject::Create("HUD");
    root->AddComponent<engine::Canvas>()->sortingOrder = 100;
    root->AddComponent<engine::RectTransform>();
    return PageBuilder::AddButton(root->transform(), "Garage", "Garage", PageBuilder::ButtonKind::Primary,
                                  PageBuilder::Place::At({0.5f, 0.5f}, {0, 0}, {400, 200}), [this] { ++gameClicks_; });
  }
  sdk::ServicePage* SignInLikePage() {
    sdk::ServicePage* page = PageBuilder::Open("TestPage", "Sign in", "Keep your garage in the cloud.", {1100, 640});
    PageBuilder::AddRowButton(*page, "Yes", "Sign in", PageBuilder::ButtonKind::Primary, [this] { ++yes_; });
    PageBuilder::AddRowButton(*page, "No", "Cancel", PageBuilder::ButtonKind::Secondary, nullptr);
    return page;
  }
  int gameClicks_ = 0;
  int yes_ = 0;
};

TEST_F(PageBuilderTest, APageHasItsPartsAndItsButtonsShareTheBottomRow) {
  sdk::ServicePage* page = SignInLikePage();
  ASSERT_TRUE(page->panel && page->title && page->body && page->content && page->buttonRow);
  EXPECT_EQ(page->title->text, "Sign in");
  EXPECT_EQ(page->body->text, "Keep your garage in the cloud.");
  ASSERT_EQ(page->Buttons().size(), 2u);
  EXPECT_EQ(page->FindButton("Yes")->GetComponentInChildren<engine::Text>()->text, "Sign in");
  EXPECT_EQ(page->FindButton("No")->GetComponentInChildren<engine::Text>()->text, "Cancel");

  // Side by side inside the panel, the first on the left, neither overlapping the content area.
  const engine::UiRect panel = page->panel->WorldRect();
  const engine::UiRect yes = page->FindButton("Yes")->GetComponent<engine::RectTransform>()->WorldRect();
  const engine::UiRect no = page->FindButton("No")->GetComponent<engine::RectTransform>()->WorldRect();
  const engine::UiRect content = page->content->WorldRect();
  EXPECT_LT(yes.max.x, no.min.x);
  EXPECT_FLOAT_EQ(yes.size().x, no.size().x);
  for (const engine::UiRect& r : {yes, no, content}) {
    EXPECT_GE(r.min.x, panel.min.x);
    EXPECT_LE(r.max.x, panel.max.x);
    EXPECT_GE(r.min.y, panel.min.y);
    EXPECT_LE(r.max.y, panel.max.y);
  }
  // y grows upwards: from the bottom come the button row, the content and then the body text, with
  // gaps between.
  EXPECT_GT(content.min.y, yes.max.y);
  EXPECT_LT(content.max.y, page->body->GetComponent<engine::RectTransform>()->WorldRect().min.y);
}

TEST_F(PageBuilderTest, ThePageFitsOnEveryScreenShape) {
  // Nearly the widest panel that fits: the canvas is 1080 units high, so at 1024x768 it is 1024 *
  // 1080 / 768 = 1440 units wide, which leaves 40 to spare.
  sdk::ServicePage* page = PageBuilder::Open("Wide", "Title", "", {1400, 1000});
  const engine::Canvas* canvas = page->GetComponent<engine::Canvas>();
  for (glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(1920, 1080), glm::vec2(2400, 1080), glm::vec2(1024, 768)}) {
    engine::Canvas::SetScreenSize(screen);
    const engine::UiRect area = canvas->RectFor(screen);
    // Read with no frame run in between, so the layout has to follow the new screen size at once.
    const engine::UiRect panel = page->panel->WorldRect();
    EXPECT_FLOAT_EQ(area.size().y, 1080.0f) << screen.x << "x" << screen.y;
    EXPECT_GE(panel.min.x, area.min.x);
    EXPECT_LE(panel.max.x, area.max.x);
    EXPECT_GE(panel.min.y, area.min.y);
    EXPECT_LE(panel.max.y, area.max.y);
    // Body text of 38 units is 25 pixels on the smallest of them: still readable on a phone.
    EXPECT_GE(PageBuilder::kBodySize * canvas->ScaleFor(screen), 25.0f);
  }
}

TEST_F(PageBuilderTest, APageCoversTheGameAndTakesItsPresses) {
  engine::Button* game = GameButton();
  Click(game);
  EXPECT_EQ(gameClicks_, 1);
  sdk::ServicePage* page = SignInLikePage();
  EXPECT_GT(page->GetComponent<engine::Canvas>()->sortingOrder, game->GetComponentInParent<engine::Canvas>()->sortingOrder);
  Click(game);  // under the page's backdrop: the game never hears it
  EXPECT_EQ(gameClicks_, 1);
  Click(page->FindButton("Yes"));
  EXPECT_EQ(yes_, 1);
  page->Close();
  // The page can still be read here, since it is freed only when a frame runs.
  EXPECT_FALSE(page->isOpen());
  EXPECT_EQ(sdk::ServicePage::Find("TestPage"), nullptr);
  Click(game);  // a closed page lets the pointer through at once, before it is freed
  EXPECT_EQ(gameClicks_, 2);
  // A Ref turns null when its object is destroyed, where the raw pointer would dangle after the
  // next frame.
  engine::Ref<sdk::ServicePage> handle = page;
  Frames(1);
  EXPECT_EQ(handle.get(), nullptr);
}

TEST_F(PageBuilderTest, APageOutlivesASceneLoad) {
  runtime_.scenes().Register("Garage", [](engine::Scene&, std::string&) { return true; });
  runtime_.scenes().Register("Level-1", [](engine::Scene&, std::string&) { return true; });
  // A scene is made active first, so that the load below has one to replace.
  ASSERT_TRUE(runtime_.scenes().LoadNow(0));
  engine::Ref<sdk::ServicePage> page = SignInLikePage();
  // Pages live in the persistent scene, which a load does not clear.
  EXPECT_EQ(page->gameObject().scene(), &runtime_.scenes().persistentScene());
  runtime_.scenes().LoadScene("Level-1");
  Frames(2);
  EXPECT_EQ(runtime_.scenes().activeSceneName(), "Level-1");
  ASSERT_NE(page.get(), nullptr);
  EXPECT_EQ(sdk::ServicePage::Find("TestPage"), page.get());
}

TEST_F(PageBuilderTest, TextsAreTranslatedWhenTheGameHasThem) {
  // No localization is installed yet, and the key itself comes back; the same happens below for a
  // term the table lacks.
  EXPECT_EQ(PageBuilder::Tr("Cancel"), "Cancel");
  engine::Localization texts = *engine::Localization::Parse("Key,English [en],Russian [ru]\nCancel,Cancel,Отмена\n",
                                                           "terms.csv", "ru_RU.UTF-8");
  // Installed only while this object lives; texts is declared first and so outlives it.
  engine::Service<engine::Localization>::Scope installed(texts);
  EXPECT_EQ(PageBuilder::Tr("Cancel"), "Отмена");
  EXPECT_EQ(PageBuilder::Tr("Not a term"), "Not a term");
}

TEST(PageSpritesTest, PicturesAreWhiteShapesWithSoftEdges) {
  // RGBA with four bytes a pixel and rows from the top: the alpha of (0, 0) is byte 3, that of
  // (32, 1) is byte (width + 32) * 4 + 3.
  auto alpha = [](const engine::Sprite& s, int x, int y) { return s.rgba()[(std::size_t(y) * std::size_t(s.width()) + std::size_t(x)) * 4 + 3]; };
  const engine::Sprite& rounded = *sdk::PageSprites::Rounded();
  EXPECT_EQ(alpha(rounded, 32, 32), 255);
  EXPECT_EQ(alpha(rounded, 0, 0), 0);       // the corner is cut round
  EXPECT_EQ(alpha(rounded, 32, 1), 255);    // the edge between the corners is straight
  EXPECT_EQ(rounded.border(), 24.0f);       // corners keep their size when the panel stretches
  const engine::Sprite& star = *sdk::PageSprites::Star();
  EXPECT_EQ(alpha(star, 64, 70), 255);
  EXPECT_EQ(alpha(star, 64, 10), 255);      // the top point
  EXPECT_EQ(alpha(star, 64, 120), 0);       // between the two lower points
  EXPECT_EQ(alpha(star, 2, 2), 0);
  // A set keeps distinct values, so a shape with a single halfway level along its edge would not
  // pass.
  std::set<int> partial;
  for (std::size_t i = 3; i < star.rgba().size(); i += 4)
    if (star.rgba()[i] > 0 && star.rgba()[i] < 255) partial.insert(star.rgba()[i]);
  EXPECT_GT(partial.size(), 10u);           // anti-aliased, not a hard cut-out
  EXPECT_EQ(star.rgba()[0], 255);           // white, so an Image's colour tints it
}

}  // namespace
