/*
 * Builds the sign-in prompt with PageBuilder: a round badge with the name's first letter, the
 * name, and two buttons. The callbacks are attached as given and nothing here closes the page, so
 * that is left to the caller, who gets the page back.
 */
#include "sdk/games/sign_in_page.h"

#include <string>

#include "sdk/pages/page_builder.h"
#include "sdk/pages/page_sprites.h"

namespace sdk {
namespace {

// The first letter of a UTF-8 name, whole even when it takes several bytes (Cyrillic).
std::string FirstLetter(std::string_view name) {
  if (name.empty()) return "?";
  // A UTF-8 continuation byte has 10 as its top bits: for the bytes D0 96 the second passes the
  // test and length becomes 2, while in "An" the n stops it at 1.
  std::size_t length = 1;
  while (length < name.size() && (static_cast<unsigned char>(name[length]) & 0xC0u) == 0x80u) ++length;
  return std::string(name.substr(0, length));
}

}  // namespace

ServicePage* SignInPage::Open(std::string_view displayName, std::function<void()> signIn, std::function<void()> cancel) {
  using Place = PageBuilder::Place;
  ServicePage* page = PageBuilder::Open(kPage, PageBuilder::Tr("Sign in"),
                                        PageBuilder::Tr("Sign in to keep your garage in the cloud."), {1100.0f, 640.0f});
  engine::Transform& content = page->content->transform();
  // The account the player would sign in with, as the platform's own screen shows it.
  engine::Image* badge = PageBuilder::AddImage(content, "Avatar", Place::At({0.0f, 0.5f}, {40.0f, 0.0f}, {120.0f, 120.0f}),
                                               PageBuilder::kAccent, &PageSprites::Circle());
  PageBuilder::AddText(badge->transform(), "Initial", FirstLetter(displayName), 64.0f, Place::Fill(), engine::TextAnchor::MiddleCenter,
                       PageBuilder::kButtonText);
  // The badge spans 40 to 160 units from the left, so the name starts clear of it at 200 and ends
  // at 960 of the content's 1004.
  PageBuilder::AddText(content, "Account", displayName, PageBuilder::kBodySize + 6.0f,
                       Place::At({0.0f, 0.5f}, {200.0f, 0.0f}, {760.0f, 100.0f}), engine::TextAnchor::MiddleLeft);
  PageBuilder::AddRowButton(*page, kSignInButton, PageBuilder::Tr("Sign in"), PageBuilder::ButtonKind::Primary,
                            std::move(signIn));
  PageBuilder::AddRowButton(*page, kCancelButton, PageBuilder::Tr("Cancel"), PageBuilder::ButtonKind::Secondary,
                            std::move(cancel));
  return page;
}

}  // namespace sdk
