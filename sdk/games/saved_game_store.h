// SavedGameStore: the cloud folder of the local game services, <data dir>/cloud/. Each saved game is
// "<name>.vsave" (SavedGameFile) with its cover beside it as "<name>.png"; a commit made from a
// stale copy waits as "<name>.vsave.pending" until the next open settles the conflict. Names are
// checked (SavedGameName) before any path is formed; damaged files are set aside, never deleted.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "sdk/games/saved_game_file.h"
#include "sdk/games/saved_game_metadata.h"

namespace sdk {

class SavedGameStore {
 public:
  enum class Load { Found, Missing, Damaged };

  explicit SavedGameStore(std::filesystem::path directory);

  const std::filesystem::path& directory() const { return directory_; }
  /// Creates the folder when missing; false with `error` when it cannot.
  bool Ensure(std::string& error) const;

  /// The stored version (or the waiting one). Damaged covers unreadable and refused files alike.
  Load Read(const std::string& name, bool pending, SavedGameRecord& record, std::string& error) const;
  /// Stores `record` under its name; the stored version also writes its cover file (or removes it).
  bool Write(const SavedGameRecord& record, bool pending, std::string& error) const;
  /// Settles a waiting version against the stored one by `strategy`, leaving one stored version,
  /// which `record` receives. A damaged stored file gives way to a good waiting one.
  Load Resolve(const std::string& name, ConflictResolutionStrategy strategy, SavedGameRecord& record,
               std::string& error) const;
  /// Removes the saved game with its cover and any waiting version.
  bool Remove(const std::string& name, std::string& error) const;
  /// Moves a damaged file to "<file>.broken-N" (the first free N), so nothing is lost.
  bool SetAside(const std::filesystem::path& file, std::string& error) const;

  /// The readable stored saved games, newest first, without their data; damaged ones are skipped
  /// with a warning in the log.
  std::vector<SavedGameMetadata> List() const;
  std::filesystem::path CoverPath(const std::string& name) const { return directory_ / (name + ".png"); }
  std::filesystem::path PathOf(const std::string& name, bool pending) const;

  /// What the game is told about a stored record (not open).
  SavedGameMetadata MetadataOf(const SavedGameRecord& record) const;

 private:
  std::filesystem::path directory_;
};

}  // namespace sdk
