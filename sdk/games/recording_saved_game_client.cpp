/*
 * Keeps saved games in a map and imitates the service's answers. A call is first written to the
 * shared journal, then given a status, then applied to the map, and its completion is posted with
 * copies, so later changes to the map do not reach a waiting callback. A commit or read needs
 * metadata marked open, which an open hands out. The selection screen is just a held callback that
 * waits for FinishSelection.
 */
#include "sdk/games/recording_saved_game_client.h"

#include <utility>

#include "sdk/games/recording_game_services.h"
#include "sdk/games/saved_game_name.h"

namespace sdk {
namespace {

const char* StrategyName(ConflictResolutionStrategy strategy) {
  switch (strategy) {
    case ConflictResolutionStrategy::UseLongestPlaytime: return "UseLongestPlaytime";
    case ConflictResolutionStrategy::UseMostRecentlySaved: return "UseMostRecentlySaved";
    case ConflictResolutionStrategy::UseOriginal: return "UseOriginal";
  }
  return "?";
}

}  // namespace

RecordingSavedGameClient::RecordingSavedGameClient(const RecordingGameServices& services,
                                                   std::vector<std::string>& journal)
    : services_(services), journal_(journal) {}

// A forced status comes before the name and sign-in tests and is used up by one call, so the call
// after it is judged normally. Calls that never get here, such as a commit of a game that is not
// open, leave it waiting.
SavedGameStatus RecordingSavedGameClient::Check(const std::string& name, bool needsName) {
  if (failNext_) {
    const SavedGameStatus forced = *failNext_;
    failNext_.reset();
    return forced;
  }
  if (needsName && !SavedGameName::IsValid(name)) return SavedGameStatus::BadInputError;
  if (!services_.IsAuthenticated()) return SavedGameStatus::AuthenticationError;
  return SavedGameStatus::Success;
}

void RecordingSavedGameClient::ShowSelectSavedGameUI(std::string title, int maxDisplayed, bool allowCreate,
                                                     bool allowDelete, SelectCallback callback) {
  journal_.push_back("ShowSelectSavedGameUI " + title + " " + std::to_string(maxDisplayed) +
                     (allowCreate ? " create" : "") + (allowDelete ? " delete" : ""));
  const SavedGameStatus status = Check("", false);
  if (status != SavedGameStatus::Success) {
    if (callback) dispatch_.Post([callback = std::move(callback), status] { callback(status, std::nullopt); });
    return;
  }
  // An earlier selection still waiting is ended as cancelled, so its callback is answered rather
  // than overwritten. A refused request returns above and leaves that earlier one waiting.
  if (selectCallback_) FinishSelection(SavedGameStatus::UserCanceled);
  selectCallback_ = std::move(callback);
}

bool RecordingSavedGameClient::FinishSelection(SavedGameStatus status, std::optional<SavedGameMetadata> game) {
  if (!selectCallback_) return false;
  SelectCallback callback = std::move(selectCallback_);
  // A moved-from std::function has an unspecified state; clearing it keeps selectionPending() and
  // the test above reliable.
  selectCallback_ = nullptr;
  dispatch_.Post([callback = std::move(callback), status, game = std::move(game)] { callback(status, game); });
  return true;
}

void RecordingSavedGameClient::OpenWithAutomaticConflictResolution(std::string name, DataSource,
                                                                   ConflictResolutionStrategy strategy,
                                                                   MetadataCallback callback) {
  journal_.push_back("Open " + name + " " + StrategyName(strategy));
  const SavedGameStatus status = Check(name, true);
  SavedGameMetadata game;
  if (status == SavedGameStatus::Success) {
    // Opening does not add to the map: an unknown name gets blank metadata with version 0, and
    // only a commit stores it.
    const auto it = games_.find(name);
    game = it != games_.end() ? it->second.metadata : SavedGameMetadata{};
    game.name = name;
    game.isOpen = true;
  }
  if (callback) dispatch_.Post([callback = std::move(callback), status, game] { callback(status, game); });
}

void RecordingSavedGameClient::ReadBinaryData(const SavedGameMetadata& game, DataCallback callback) {
  journal_.push_back("ReadBinaryData " + game.name);
  // Metadata that was never opened is refused before Check.
  SavedGameStatus status = game.isOpen ? Check(game.name, true) : SavedGameStatus::BadInputError;
  std::vector<std::uint8_t> data;
  if (status == SavedGameStatus::Success)
    if (const Stored* stored = Find(game.name)) data = stored->data;
  if (callback) dispatch_.Post([callback = std::move(callback), status, data = std::move(data)] { callback(status, data); });
}

void RecordingSavedGameClient::CommitUpdate(const SavedGameMetadata& game, const SavedGameUpdate& update,
                                            std::vector<std::uint8_t> data, MetadataCallback callback) {
  std::string call = "CommitUpdate " + game.name;
  if (update.playedTime) call += " playedTime=" + std::to_string(update.playedTime->count()) + "ms";
  if (update.description) call += " description='" + *update.description + "'";
  if (update.coverImagePng) call += " cover=" + std::to_string(update.coverImagePng->size());
  call += " data=" + std::to_string(data.size());
  journal_.push_back(call);
  const SavedGameStatus status = game.isOpen ? Check(game.name, true) : SavedGameStatus::BadInputError;
  SavedGameMetadata result;
  if (status == SavedGameStatus::Success) {
    Stored& stored = games_[game.name];
    SavedGameMetadata& m = stored.metadata;
    // The caller's copy is the base, so a description or played time missing from the update keeps
    // its value from the open. The version counts on from that copy too: opened at 3, stored as 4;
    // a new game becomes 1.
    m = game;
    m.isOpen = false;
    if (update.playedTime) m.playedTime = *update.playedTime;
    if (update.description) m.description = *update.description;
    if (update.coverImagePng) stored.coverPng = *update.coverImagePng;
    m.lastModified = std::chrono::system_clock::now();
    // Must be read before the data is moved into the store below.
    m.dataSize = data.size();
    ++m.version;
    stored.data = std::move(data);
    result = m;
  }
  if (callback) dispatch_.Post([callback = std::move(callback), status, result] { callback(status, result); });
}

void RecordingSavedGameClient::Delete(const SavedGameMetadata& game) {
  journal_.push_back("Delete " + game.name);
  // There is no completion to carry a status, so a signed-out delete is journaled but changes
  // nothing. Erasing an unknown name does nothing.
  if (services_.IsAuthenticated()) games_.erase(game.name);
}

const RecordingSavedGameClient::Stored* RecordingSavedGameClient::Find(const std::string& name) const {
  const auto it = games_.find(name);
  return it != games_.end() ? &it->second : nullptr;
}

void RecordingSavedGameClient::Put(SavedGameMetadata metadata, std::vector<std::uint8_t> data) {
  metadata.isOpen = false;
  metadata.dataSize = data.size();
  // The entry is looked up before the metadata is moved, since the move may empty the name used as
  // key. An existing entry of that name is reused and keeps its cover bytes.
  Stored& stored = games_[metadata.name];
  stored.metadata = std::move(metadata);
  stored.data = std::move(data);
}

}  // namespace sdk
