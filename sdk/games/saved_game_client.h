// SavedGameClient: the saved-game half of the game services: the selection screen, open by name
// with automatic conflict resolution, read, commit and delete. Every completion reaches the game on
// the main thread in a later dispatch, never inside the call. Reached through GameServices.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sdk/games/saved_game_metadata.h"
#include "sdk/games/saved_game_update.h"

namespace sdk {

class SavedGameClient {
 public:
  using MetadataCallback = std::function<void(SavedGameStatus, const SavedGameMetadata&)>;
  /// Success with a saved game: the player picked it; Success without one: the player asked for a
  /// new saved game; UserCanceled: the player backed out.
  using SelectCallback = std::function<void(SavedGameStatus, const std::optional<SavedGameMetadata>&)>;
  using DataCallback = std::function<void(SavedGameStatus, const std::vector<std::uint8_t>&)>;

  virtual ~SavedGameClient() = default;

  /// The screen that lists at most `maxDisplayed` saved games, newest first.
  virtual void ShowSelectSavedGameUI(std::string title, int maxDisplayed, bool allowCreate, bool allowDelete,
                                     SelectCallback callback) = 0;
  /// Opens the saved game of that name (a new, empty one if there is none); when two versions
  /// exist, `strategy` decides which is kept before the game sees either.
  virtual void OpenWithAutomaticConflictResolution(std::string name, DataSource source,
                                                   ConflictResolutionStrategy strategy, MetadataCallback callback) = 0;
  /// The data of an opened saved game.
  virtual void ReadBinaryData(const SavedGameMetadata& game, DataCallback callback) = 0;
  /// Replaces an opened saved game's data and updates its metadata; the completion gets the saved
  /// game as stored (no longer open).
  virtual void CommitUpdate(const SavedGameMetadata& game, const SavedGameUpdate& update,
                            std::vector<std::uint8_t> data, MetadataCallback callback) = 0;
  virtual void Delete(const SavedGameMetadata& game) = 0;
};

}  // namespace sdk
