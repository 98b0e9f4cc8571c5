/*
 * Builds the advert page and keeps its countdown current. Opening lays out the artwork, an empty
 * countdown text and the two buttons, then runs the same update the advert calls on each later
 * tick, so the first display and the following ones obey one rule. The page keeps no time of its
 * own: the caller passes in the seconds left. Parts are found again by their object names, so the
 * names used when building and when updating must stay the same.
 */
#include "sdk/ads/house_ad_page.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "sdk/pages/page_builder.h"
#include "sdk/pages/page_sprites.h"

namespace sdk {
namespace {

using Place = PageBuilder::Place;

constexpr glm::vec2 kPanelSize{1400.0f, 900.0f};

// At zero a rewarded advert announces its reward, while an interstitial's text goes blank because
// its close button takes over.
std::string Countdown(bool rewarded, int seconds) {
  if (seconds > 0)
    return PageBuilder::Tr(rewarded ? "Reward in" : "Close in") + " " + std::to_string(seconds);
  return rewarded ? PageBuilder::Tr("Reward earned") : std::string();
}

// The advert itself: the game advertising its own garage, on a deep orange banner that leaves the
// accent colour to the "Learn more" button.
constexpr engine::Color kBanner{0.78f, 0.27f, 0.08f, 1.0f};

void AddArtwork(engine::Transform& content) {
  engine::Image* banner = PageBuilder::AddImage(content, "Artwork", Place::Fill(), kBanner);
  engine::Transform& art = banner->transform();
  engine::Image* badge = PageBuilder::AddImage(art, "Badge", Place::At({0.0f, 0.5f}, {60.0f, 0.0f}, {240.0f, 240.0f}),
                                               PageBuilder::kPanel, &PageSprites::Circle());
  PageBuilder::AddImage(badge->transform(), "Star", Place::Fill(40.0f), PageBuilder::kAccent, &PageSprites::Star());
  PageBuilder::AddText(art, "Headline", PageBuilder::Tr("Armour up. Fuel up. Floor it."), 64.0f,
                       Place::At({0.0f, 0.5f}, {340.0f, 50.0f}, {880.0f, 120.0f}), engine::TextAnchor::MiddleLeft,
                       PageBuilder::kText);
  PageBuilder::AddText(art, "Tagline", PageBuilder::Tr("New cars are waiting in the garage."), PageBuilder::kBodySize,
                       Place::At({0.0f, 0.5f}, {340.0f, -60.0f}, {880.0f, 80.0f}), engine::TextAnchor::MiddleLeft,
                       PageBuilder::kText);
}

}  // namespace

ServicePage* HouseAdPage::Open(bool rewarded, double seconds, std::function<void()> close,
                               std::function<void()> learnMore) {
  ServicePage* page = PageBuilder::Open(rewarded ? kRewardedPage : kInterstitialPage, "Vornhaul",
                                        PageBuilder::Tr("Advertisement"), kPanelSize);
  AddArtwork(page->content->transform());
  engine::Transform& panel = page->panel->transform();
  PageBuilder::AddText(panel, kCountdownText, "", PageBuilder::kSmallTextSize,
                       Place::At({0.0f, 1.0f}, {48.0f, -40.0f}, {360.0f, 60.0f}), engine::TextAnchor::MiddleLeft,
                       PageBuilder::kMutedText);
  // The close button is built for both kinds and merely deactivated for an interstitial, so the
  // later update has only to switch it on.
  engine::Button* closeButton =
      PageBuilder::AddButton(panel, kCloseButton, PageBuilder::Tr("Close"), PageBuilder::ButtonKind::Secondary,
                             Place::At({1.0f, 1.0f}, {-32.0f, -32.0f}, {220.0f, 80.0f}), std::move(close));
  // An interstitial offers no way out until its countdown has run.
  if (!rewarded && seconds > 0.0) closeButton->gameObject().SetActive(false);
  PageBuilder::AddRowButton(*page, kLearnMoreButton, PageBuilder::Tr("Learn more"), PageBuilder::ButtonKind::Primary,
                            std::move(learnMore));
  // Fills the text created empty above, so the page does not wait for the first tick to show its
  // number.
  ShowCountdown(*page, rewarded, seconds);
  return page;
}

void HouseAdPage::ShowCountdown(ServicePage& page, bool rewarded, double secondsLeft) {
  // Rounding up keeps 1 on display until the time is really over: 4.2 shows 5 and 0.3 shows 1. The
  // small tolerance absorbs floating-point error, so 3.0000004 shows 3, not 4. Negative time
  // counts as 0.
  const int seconds = secondsLeft > 0.0 ? int(std::ceil(secondsLeft - 1e-6)) : 0;
  if (engine::Text* text = page.FindText(kCountdownText)) text->text = Countdown(rewarded, seconds);
  if (!rewarded && seconds == 0) {
    // FindButton sees active objects only; the hidden close button is the panel's direct child.
    if (engine::Transform* close = page.panel->transform().Find(kCloseButton)) close->gameObject().SetActive(true);
  }
}

}  // namespace sdk
