// SavedGameMetadata: what the game-services client says about one saved game (its name, the
// description and played time of its last commit, when that was, its cover picture), plus the
// status codes, data sources and conflict strategies of the saved-game operations.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

namespace sdk {

enum class SavedGameStatus {
  Success,
  /// The request itself is wrong: a refused name, a saved game that was not opened, a bad picture.
  BadInputError,
  /// The saved game could not be read or written (a damaged file, a full disk).
  InternalError,
  /// The player is not signed in.
  AuthenticationError,
  /// The service could not be reached in time.
  TimeoutError,
  /// The player backed out of a screen.
  UserCanceled,
};

/// Where an open may read from. The local service keeps one copy, so both read the same files.
enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };

/// Which version an open keeps when two versions of a saved game exist (a commit made from a stale
/// copy is kept beside the stored one until the next open settles it).
enum class ConflictResolutionStrategy {
  UseLongestPlaytime,
  UseMostRecentlySaved,
  /// The stored version; the other is dropped.
  UseOriginal,
};

const char* ToString(SavedGameStatus status);

struct SavedGameMetadata {
  /// The name the game opens it by (its file name in the cloud folder).
  std::string name;
  std::string description;
  std::chrono::milliseconds playedTime{0};
  std::chrono::system_clock::time_point lastModified{};
  /// The cover picture as a PNG file; empty when the saved game has none.
  std::filesystem::path coverImagePath;
  std::uint64_t dataSize = 0;
  /// Commits the stored game has had; 0 for one that was opened but never committed.
  std::uint64_t version = 0;
  /// Set by an open: only an opened saved game can be read or committed.
  bool isOpen = false;

  bool valid() const { return !name.empty(); }
};

}  // namespace sdk
