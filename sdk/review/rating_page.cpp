/*
 * Builds the rating dialog from a row of star buttons and two row buttons, and reports the outcome
 * through the two callbacks given at construction. Tapping a star only records and shows the
 * choice; the number is sent when "Rate" is pressed. The buttons are found again by name, so the
 * names used while building and in later lookups must match.
 */
#include "sdk/review/rating_page.h"

#include <string>
#include <utility>

#include "sdk/pages/page_builder.h"
#include "sdk/pages/page_sprites.h"

namespace sdk {
namespace {

constexpr engine::Color kStarOff{0.32f, 0.34f, 0.40f, 1.0f};
constexpr float kStarSize = 150.0f;
constexpr float kStarPitch = 180.0f;

}  // namespace

RatingPage::RatingPage(std::function<void(int stars)> rate, std::function<void()> notNow)
    : rate_(std::move(rate)), notNow_(std::move(notNow)) {
  using Place = PageBuilder::Place;
  ServicePage* page = PageBuilder::Open(kPage, PageBuilder::Tr("Enjoying Vornhaul?"),
                                        PageBuilder::Tr("Tap a star to rate the game."), {1200.0f, 700.0f});
  page_ = page;
  engine::Transform& content = page->content->transform();
  for (int i = 1; i <= kStars; ++i) {
    // The 3 is the middle of five stars: star 1 sits at -360, star 3 at 0 and star 5 at 360.
    // Another star count needs another middle to stay centred.
    const float x = (float(i) - 3.0f) * kStarPitch;
    engine::Image* star = PageBuilder::AddImage(content, kStarPrefix + std::to_string(i),
                                                Place::At({0.5f, 0.5f}, {x, 0.0f}, {kStarSize, kStarSize}), kStarOff,
                                                &PageSprites::Star());
    auto* button = star->gameObject().AddComponent<engine::Button>();
    button->targetGraphic = star;
    button->normalColor = kStarOff;
    button->pressedColor = PageBuilder::kAccent;
    button->SetInteractable(true);
    // i is captured by value, so each button keeps its own number after the loop has moved on.
    button->onClick.AddListener(guard_.Guarded([this, i] { Choose(i); }));
  }
  // The handlers copy what they call first: the service drops this dialog from inside them.
  engine::Button* rateButton = PageBuilder::AddRowButton(*page, kRateButton, PageBuilder::Tr("Rate"),
                                                         PageBuilder::ButtonKind::Primary, guard_.Guarded([this] {
                                                           const auto rate = rate_;
                                                           // With no star chosen the press does nothing, even
                                                           // if the button were enabled.
                                                           if (chosen_ > 0 && rate) rate(chosen_);
                                                         }));
  // Starts disabled; Choose enables it once a valid star is picked.
  rateButton->SetInteractable(false);
  PageBuilder::AddRowButton(*page, kNotNowButton, PageBuilder::Tr("Not now"), PageBuilder::ButtonKind::Secondary,
                            guard_.Guarded([this] {
                              const auto notNow = notNow_;
                              if (notNow) notNow();
                            }));
}

RatingPage::~RatingPage() {
  // The page is looked up through the reference and closed only if it is still there.
  if (ServicePage* page = page_.get()) page->Close();
}

void RatingPage::Choose(int stars) {
  ServicePage* page = page_.get();
  // A number outside 1 to 5 is ignored and leaves the earlier choice standing.
  if (page == nullptr || stars < 1 || stars > kStars) return;
  chosen_ = stars;
  // Every star is recoloured, not just the new ones, so a lower choice also dims: going from 4 to
  // 2 turns stars 3 and 4 off again.
  for (int i = 1; i <= kStars; ++i) {
    if (engine::Button* star = page->FindButton(kStarPrefix + std::to_string(i))) {
      // The star's resting colour is its button's normal colour, so the tint stays after release.
      star->normalColor = i <= stars ? PageBuilder::kAccent : kStarOff;
      star->SetInteractable(true);
    }
  }
  if (engine::Button* rate = page->FindButton(kRateButton)) rate->SetInteractable(true);
}

}  // namespace sdk
