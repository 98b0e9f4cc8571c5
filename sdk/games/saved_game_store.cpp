/*
 * Keeps each saved game as files in one folder and settles the case where a second version waits
 * beside the stored one. Read, Write and Remove check the name before forming a path, and Read
 * also checks that the decoded record carries the name it was asked for. Resolve is built from
 * Read, SetAside and Write, and removes a good waiting file only after the winner is written. The
 * object holds just the folder path, so what passes from call to call lives on disk.
 */
#include "sdk/games/saved_game_store.h"

#include <algorithm>
#include <system_error>

#include "engine/core/log.h"
#include "sdk/games/atomic_file.h"
#include "sdk/games/saved_game_name.h"

namespace sdk {
namespace {

constexpr const char* kExtension = ".vsave";
// Comes after the extension, so "garage.vsave.pending" has the extension ".pending" and List
// passes over it.
constexpr const char* kPendingSuffix = ".pending";

// True when the waiting version should win. With equal played times the later save decides, and
// with equal save times too the waiting one is taken.
bool Prefer(ConflictResolutionStrategy strategy, const SavedGameRecord& waiting, const SavedGameRecord& stored) {
  switch (strategy) {
    case ConflictResolutionStrategy::UseLongestPlaytime:
      if (waiting.playedTimeMs != stored.playedTimeMs) return waiting.playedTimeMs > stored.playedTimeMs;
      return waiting.modifiedMs >= stored.modifiedMs;
    case ConflictResolutionStrategy::UseMostRecentlySaved:
      return waiting.modifiedMs >= stored.modifiedMs;
    case ConflictResolutionStrategy::UseOriginal:
      return false;
  }
  // Reached only by a value outside the cases above; the stored version then stays.
  return false;
}

}  // namespace

SavedGameStore::SavedGameStore(std::filesystem::path directory) : directory_(std::move(directory)) {}

bool SavedGameStore::Ensure(std::string& error) const {
  std::error_code ec;
  std::filesystem::create_directories(directory_, ec);
  // create_directories returns false for a folder that already exists, so success is judged by ec
  // and by what is at the path now.
  if (ec || !std::filesystem::is_directory(directory_, ec)) {
    error = "cannot create the cloud folder " + directory_.string() + ": " + ec.message();
    return false;
  }
  return true;
}

std::filesystem::path SavedGameStore::PathOf(const std::string& name, bool pending) const {
  return directory_ / (name + kExtension + (pending ? kPendingSuffix : ""));
}

SavedGameStore::Load SavedGameStore::Read(const std::string& name, bool pending, SavedGameRecord& record,
                                          std::string& error) const {
  // An unacceptable name is reported as Damaged; Missing is kept for a file that is not there.
  if (!SavedGameName::IsValid(name)) {
    error = SavedGameName::Problem(name);
    return Load::Damaged;
  }
  const std::filesystem::path file = PathOf(name, pending);
  std::vector<std::uint8_t> bytes;
  std::string problem;
  switch (AtomicFile::Read(file, bytes, problem)) {
    case AtomicFile::ReadResult::Missing: return Load::Missing;
    case AtomicFile::ReadResult::Failed: error = problem; return Load::Damaged;
    case AtomicFile::ReadResult::Read: break;
  }
  if (!SavedGameFile::Decode(bytes, record, problem)) {
    error = file.string() + ": " + problem;
    return Load::Damaged;
  }
  // A file copied or renamed to another name is refused: Write goes by record.name, so accepting
  // it could later overwrite the other game.
  if (record.name != name) {
    error = file.string() + ": its metadata names another saved game";
    return Load::Damaged;
  }
  return Load::Found;
}

bool SavedGameStore::Write(const SavedGameRecord& record, bool pending, std::string& error) const {
  if (!SavedGameName::IsValid(record.name)) {
    error = SavedGameName::Problem(record.name);
    return false;
  }
  if (!Ensure(error)) return false;
  // A waiting version leaves the cover file alone, since that still belongs to the stored game.
  if (!pending) {
    // The cover first: a crash between the two leaves a new picture on the old game, never a game
    // without its data.
    const std::filesystem::path cover = CoverPath(record.name);
    if (!record.cover.empty()) {
      if (!AtomicFile::Write(cover, record.cover, error)) return false;
    } else {
      // Removing an absent cover is no error. A failed removal is passed over too: MetadataOf goes
      // by the record and names no cover for it.
      std::error_code ec;
      std::filesystem::remove(cover, ec);
    }
  }
  return AtomicFile::Write(PathOf(record.name, pending), SavedGameFile::Encode(record), error);
}

// An absent waiting file means the stored result is returned as read; a damaged one is moved aside
// first. A good one is weighed against the stored version, and the winner is written under a new
// version number.
SavedGameStore::Load SavedGameStore::Resolve(const std::string& name, ConflictResolutionStrategy strategy,
                                             SavedGameRecord& record, std::string& error) const {
  SavedGameRecord waiting;
  std::string waitingError;
  const Load waitingLoad = Read(name, true, waiting, waitingError);
  const Load storedLoad = Read(name, false, record, error);
  if (waitingLoad == Load::Missing) return storedLoad;
  if (waitingLoad == Load::Damaged) {
    engine::Log::Warn("cloud: a waiting version is damaged and set aside: {}", waitingError);
    std::string ignored;
    SetAside(PathOf(name, true), ignored);
    return storedLoad;
  }
  bool takeWaiting = true;
  if (storedLoad == Load::Damaged) {
    engine::Log::Warn("cloud: {}; the waiting version replaces it", error);
    // Moved away before Write puts a new file at the same path. If that fails, the call ends with
    // both files where they were.
    if (!SetAside(PathOf(name, false), error)) return Load::Damaged;
  } else if (storedLoad == Load::Found) {
    takeWaiting = Prefer(strategy, waiting, record);
  }
  // One above both: waiting 4 and stored 6 give 7. A missing or damaged stored file counts as 0.
  // Worked out before record is overwritten by the waiting version.
  const std::uint64_t version = std::max(waiting.version, storedLoad == Load::Found ? record.version : 0) + 1;
  if (takeWaiting) record = std::move(waiting);
  // The settled game is a new version, so a copy opened before the conflict is stale again.
  record.version = version;
  // Written even when the stored version won, because its number changed. On failure the waiting
  // file is still there for another try.
  if (!Write(record, false, error)) return Load::Damaged;
  std::error_code ec;
  // Comes last: a crash before this leaves both files, and the next Resolve settles them again.
  std::filesystem::remove(PathOf(name, true), ec);
  return Load::Found;
}

bool SavedGameStore::Remove(const std::string& name, std::string& error) const {
  if (!SavedGameName::IsValid(name)) {
    error = SavedGameName::Problem(name);
    return false;
  }
  bool ok = true;
  // All three are tried even when one fails, and error keeps the last failure. A file that is not
  // there is no failure.
  for (const std::filesystem::path& file : {PathOf(name, false), PathOf(name, true), CoverPath(name)}) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (ec) {
      error = "cannot remove " + file.string() + ": " + ec.message();
      ok = false;
    }
  }
  return ok;
}

bool SavedGameStore::SetAside(const std::filesystem::path& file, std::string& error) const {
  for (int n = 1; n < 1000; ++n) {
    const std::filesystem::path candidate = file.string() + ".broken-" + std::to_string(n);
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link also counts as a taken name. The
    // check matters because rename can replace an existing file.
    if (std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) continue;
    std::filesystem::rename(file, candidate, ec);
    if (ec) {
      error = "cannot set " + file.string() + " aside: " + ec.message();
      return false;
    }
    engine::Log::Warn("cloud: {} was set aside as {}", file.string(), candidate.filename().string());
    return true;
  }
  error = "no free name to set " + file.string() + " aside";
  return false;
}

std::vector<SavedGameMetadata> SavedGameStore::List() const {
  std::vector<SavedGameMetadata> games;
  std::error_code ec;
  // A folder that cannot be opened gives an empty list, and an error midway ends the loop with the
  // games found so far.
  for (std::filesystem::directory_iterator it(directory_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& file = it->path();
    // Only plain files: a link in the cloud folder could point anywhere.
    if (file.extension() != kExtension || !std::filesystem::is_regular_file(std::filesystem::symlink_status(file)))
      continue;
    // Only the last extension is cut: "slot.1.vsave" gives "slot.1".
    const std::string name = file.stem().string();
    SavedGameRecord record;
    std::string error;
    if (!SavedGameName::IsValid(name)) continue;
    if (Read(name, false, record, error) != Load::Found) {
      engine::Log::Warn("cloud: a damaged saved game is left out of the list: {}", error);
      continue;
    }
    games.push_back(MetadataOf(record));
  }
  std::sort(games.begin(), games.end(), [](const SavedGameMetadata& a, const SavedGameMetadata& b) {
    // Equal times fall back to the name, so the order does not depend on how the folder is
    // enumerated.
    return a.lastModified != b.lastModified ? a.lastModified > b.lastModified : a.name < b.name;
  });
  return games;
}

SavedGameMetadata SavedGameStore::MetadataOf(const SavedGameRecord& record) const {
  SavedGameMetadata m;
  m.name = record.name;
  m.description = record.description;
  m.playedTime = std::chrono::milliseconds(record.playedTimeMs);
  // Kept within years 1970 to 9999: a forged stamp must not overflow the clock's finer units.
  constexpr std::int64_t kLatestMs = 253402300799000;
  m.lastModified = std::chrono::system_clock::time_point(std::chrono::milliseconds(std::clamp<std::int64_t>(record.modifiedMs, 0, kLatestMs)));
  // Decided by the record, without a look at the disk, so the path is given even if the cover file
  // has gone.
  if (!record.cover.empty()) m.coverImagePath = CoverPath(record.name);
  m.dataSize = record.data.size();
  m.version = record.version;
  return m;
}

}  // namespace sdk
