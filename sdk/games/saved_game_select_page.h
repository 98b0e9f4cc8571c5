// SavedGameSelectPage: the in-game screen that stands in for the platform's saved-game selection:
// the saved games newest first (name, description, played time, when saved), each row pressed to
// pick it, with "Delete" on each row and "New saved game" when offered, and "Cancel". More games
// than fit are paged. The local saved-game client owns it while it is on screen.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "sdk/games/saved_game_metadata.h"
#include "sdk/pages/service_dispatch.h"
#include "sdk/pages/service_page.h"

namespace sdk {

class SavedGameSelectPage {
 public:
  static constexpr const char* kPage = "SavedGamesPage";
  static constexpr const char* kRow = "Row";  // one per listed saved game, under the content area
  static constexpr const char* kDeleteButton = "Delete";
  static constexpr const char* kNewButton = "New";
  static constexpr const char* kCancelButton = "Cancel";
  static constexpr const char* kPreviousButton = "Previous";
  static constexpr const char* kNextButton = "Next";
  static constexpr const char* kEmptyText = "Empty";
  static constexpr std::size_t kRowsPerPage = 5;

  struct Actions {
    std::function<void(const SavedGameMetadata&)> pick;
    std::function<void()> create;
    std::function<void()> cancel;
    /// Deletes the saved game and returns the list as it now stands.
    std::function<std::vector<SavedGameMetadata>(const SavedGameMetadata&)> remove;
  };

  SavedGameSelectPage(std::string_view title, std::vector<SavedGameMetadata> games, bool allowCreate,
                      bool allowDelete, Actions actions);
  /// Takes the page off the screen.
  ~SavedGameSelectPage();
  SavedGameSelectPage(const SavedGameSelectPage&) = delete;
  SavedGameSelectPage& operator=(const SavedGameSelectPage&) = delete;

  ServicePage* page() const { return page_.get(); }
  std::size_t shownPage() const { return shownPage_; }

  /// "< 1 min", "12 min", "1 h 05 min".
  static std::string PlayedTimeText(std::chrono::milliseconds played);
  /// Local date and time, "2024-05-12 18:40".
  static std::string DateText(std::chrono::system_clock::time_point when);

 private:
  void ShowRows();
  void AddRow(engine::Transform& content, const SavedGameMetadata& game, std::size_t slot);
  void Turn(int pages);

  std::vector<SavedGameMetadata> games_;
  bool allowDelete_;
  Actions actions_;
  std::size_t shownPage_ = 0;
  engine::Ref<ServicePage> page_;
  ServiceDispatch guard_;
};

}  // namespace sdk
