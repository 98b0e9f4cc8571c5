/*
 * Shows a pageful of saved games at a time on a page made with PageBuilder and reports presses
 * through the Actions callbacks. The constructor opens the page, adds the bottom buttons and calls
 * ShowRows, which rebuilds the content area from games_ and shownPage_. Turn and the delete
 * handler change one of these two and call ShowRows again, so the screen follows them. The games
 * are shown in the order given; nothing here sorts them.
 */
#include "sdk/games/saved_game_select_page.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "engine/core/game_object.h"
#include "sdk/pages/page_builder.h"

namespace sdk {
namespace {

using Place = PageBuilder::Place;

// Five rows take 4 * 136 + 124 = 668 units, which fits the 680 the content area has on this
// 1000-unit panel without a body text. A change to either height or to kRowsPerPage has to keep
// that sum within the area.
constexpr float kRowHeight = 124.0f;
constexpr float kRowPitch = 136.0f;

// Positions count from the parent's corner with y upwards, so a negative y moves the element down
// into the row.
Place TopLeft(glm::vec2 position, glm::vec2 size) { return {{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, position, size}; }
// Here a negative x moves the element in from the right edge.
Place TopRight(glm::vec2 position, glm::vec2 size) { return {{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, position, size}; }

}  // namespace

SavedGameSelectPage::SavedGameSelectPage(std::string_view title, std::vector<SavedGameMetadata> games,
                                         bool allowCreate, bool allowDelete, Actions actions)
    : games_(std::move(games)), allowDelete_(allowDelete), actions_(std::move(actions)) {
  ServicePage* page = PageBuilder::Open(kPage, title, "", {1400.0f, 1000.0f});
  page_ = page;
  // Each handler copies what it calls before calling it: picking or cancelling lets the client
  // drop this object from inside the handler.
  if (allowCreate) {
    PageBuilder::AddRowButton(*page, kNewButton, PageBuilder::Tr("New saved game"), PageBuilder::ButtonKind::Primary,
                              guard_.Guarded([this] {
                                const auto create = actions_.create;
                                if (create) create();
                              }));
  }
  // Decided once, for the list as it came: if deletions later leave a single page, the two buttons
  // stay and ShowRows disables both.
  if (games_.size() > kRowsPerPage) {
    PageBuilder::AddRowButton(*page, kPreviousButton, PageBuilder::Tr("Previous"), PageBuilder::ButtonKind::Secondary,
                              guard_.Guarded([this] { Turn(-1); }));
    PageBuilder::AddRowButton(*page, kNextButton, PageBuilder::Tr("Next"), PageBuilder::ButtonKind::Secondary,
                              guard_.Guarded([this] { Turn(1); }));
  }
  PageBuilder::AddRowButton(*page, kCancelButton, PageBuilder::Tr("Cancel"), PageBuilder::ButtonKind::Secondary,
                            guard_.Guarded([this] {
                              const auto cancel = actions_.cancel;
                              if (cancel) cancel();
                            }));
  ShowRows();
}

SavedGameSelectPage::~SavedGameSelectPage() {
  if (ServicePage* page = page_.get()) page->Close();
}

void SavedGameSelectPage::Turn(int pages) {
  // Rounds up: 11 games give (11 + 4) / 5 = 3 pages.
  const std::size_t count = (games_.size() + kRowsPerPage - 1) / kRowsPerPage;
  // Signed, so stepping back from page 0 gives -1, which the next line refuses.
  const long next = long(shownPage_) + pages;
  if (next < 0 || std::size_t(next) >= std::max<std::size_t>(count, 1)) return;
  shownPage_ = std::size_t(next);
  ShowRows();
}

void SavedGameSelectPage::ShowRows() {
  ServicePage* page = page_.get();
  if (page == nullptr) return;
  engine::Transform& content = page->content->transform();
  // The old rows are hidden at once and freed at the end of the frame.
  for (std::size_t i = 0; i < content.childCount(); ++i) {
    engine::GameObject& old = content.GetChild(i)->gameObject();
    // Rows replaced earlier in the same frame can still be children here; they are inactive and
    // already due to be freed.
    if (!old.activeSelf()) continue;
    old.SetActive(false);
    engine::Object::Destroy(&old);
  }
  const std::size_t pages = std::max<std::size_t>((games_.size() + kRowsPerPage - 1) / kRowsPerPage, 1);
  // A deletion can empty the last page: with 6 games and page 1 shown, the 5 that remain make one
  // page, so the index drops to 0. Counting at least one page keeps pages - 1 from wrapping on an
  // empty list.
  shownPage_ = std::min(shownPage_, pages - 1);
  if (games_.empty()) {
    PageBuilder::AddText(content, kEmptyText, PageBuilder::Tr("No saved games yet."), PageBuilder::kBodySize,
                         Place::Fill(), engine::TextAnchor::MiddleCenter, PageBuilder::kMutedText);
  }
  const std::size_t first = shownPage_ * kRowsPerPage;
  // The slot is the place on the shown page, not in the list: on page 1, games_[5] goes to slot 0.
  for (std::size_t i = first; i < std::min(games_.size(), first + kRowsPerPage); ++i) AddRow(content, games_[i], i - first);
  // Both buttons exist only if the constructor added them, hence the null checks.
  if (engine::Button* previous = page->FindButton(kPreviousButton)) previous->SetInteractable(shownPage_ > 0);
  if (engine::Button* next = page->FindButton(kNextButton)) next->SetInteractable(shownPage_ + 1 < pages);
}

void SavedGameSelectPage::AddRow(engine::Transform& content, const SavedGameMetadata& game, std::size_t slot) {
  // Anchored to both ends of the content's top edge, so a width of 0 means the full width; slot 2
  // hangs 272 units down.
  Place place{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -kRowPitch * float(slot)}, {0.0f, kRowHeight}};
  // The handler keeps its own copy of game: a reference into games_ would dangle once a deletion
  // replaces the list.
  engine::Button* row = PageBuilder::AddButton(content, kRow, "", PageBuilder::ButtonKind::Row, place,
                                               guard_.Guarded([this, game] {
                                                 const auto pick = actions_.pick;
                                                 if (pick) pick(game);
                                               }));
  engine::Transform& r = row->transform();
  PageBuilder::AddText(r, "Name", game.name, PageBuilder::kButtonTextSize, TopLeft({28.0f, -12.0f}, {640.0f, 56.0f}),
                       engine::TextAnchor::MiddleLeft, PageBuilder::kAccent);
  PageBuilder::AddText(r, "Description", game.description, PageBuilder::kSmallTextSize,
                       TopLeft({28.0f, -70.0f}, {640.0f, 44.0f}), engine::TextAnchor::MiddleLeft, PageBuilder::kMutedText);
  // The Delete button covers 20 to 220 units from the right edge, so the texts end at 250 when it
  // is there.
  const float right = allowDelete_ ? -250.0f : -28.0f;
  PageBuilder::AddText(r, "PlayedTime", PageBuilder::Tr("Played") + " " + PlayedTimeText(game.playedTime),
                       PageBuilder::kSmallTextSize, TopRight({right, -14.0f}, {400.0f, 48.0f}),
                       engine::TextAnchor::MiddleRight);
  PageBuilder::AddText(r, "Modified", PageBuilder::Tr("Saved") + " " + DateText(game.lastModified),
                       PageBuilder::kSmallTextSize, TopRight({right, -66.0f}, {400.0f, 44.0f}),
                       engine::TextAnchor::MiddleRight, PageBuilder::kMutedText);
  if (allowDelete_) {
    PageBuilder::AddButton(r, kDeleteButton, PageBuilder::Tr("Delete"), PageBuilder::ButtonKind::Danger,
                           {{1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {-20.0f, 0.0f}, {200.0f, 84.0f}},
                           guard_.Guarded([this, game] {
                             const auto remove = actions_.remove;
                             if (!remove) return;
                             // The answer is taken as the whole new list. ShowRows then hides the
                             // very row whose handler is running; freeing it only at the end of
                             // the frame keeps that button alive meanwhile.
                             games_ = remove(game);
                             ShowRows();
                           }));
  }
}

std::string SavedGameSelectPage::PlayedTimeText(std::chrono::milliseconds played) {
  // Whole minutes, rounded down, with negative times counted as 0: 3900000 ms give 65, shown as "1
  // h 05 min".
  const long long minutes = std::max<long long>(played.count(), 0) / 60000;
  const std::string min = PageBuilder::Tr("min");
  if (minutes < 1) return "< 1 " + min;
  if (minutes < 60) return std::to_string(minutes) + " " + min;
  const long long rest = minutes % 60;
  return std::to_string(minutes / 60) + " " + PageBuilder::Tr("h") + " " + (rest < 10 ? "0" : "") +
         std::to_string(rest) + " " + min;
}

std::string SavedGameSelectPage::DateText(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  // A time that cannot be split into calendar fields is shown as "?", and so is one whose text
  // does not fit the buffer.
  if (localtime_r(&t, &local) == nullptr) return "?";
  char text[32];
  return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) > 0 ? std::string(text) : std::string("?");
}

}  // namespace sdk
