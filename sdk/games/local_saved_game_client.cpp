/*
 * Runs the saved-game calls against store_ and passes outcomes to callbacks through dispatch_. A
 * call first goes through Gate or GateNamed, and touches the store only on Success. Opening yields
 * metadata with a version; later reads and commits compare it with the stored version to notice
 * that the game has changed in between. The selection screen is a single slot made of select_ and
 * selectCallback_, and FinishSelection empties it whichever way the choice ends.
 */
#include "sdk/games/local_saved_game_client.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "sdk/games/local_game_services.h"
#include "sdk/games/saved_game_name.h"
#include "sdk/pages/page_builder.h"

namespace sdk {
namespace {

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

LocalSavedGameClient::LocalSavedGameClient(LocalGameServices& services, std::filesystem::path cloudDirectory)
    : services_(services), store_(std::move(cloudDirectory)) {}

LocalSavedGameClient::~LocalSavedGameClient() = default;

// The first failing check decides the status: a signed-out player who is also offline gets
// TimeoutError, not AuthenticationError. Only the missing configuration is logged here; the other
// two are ordinary states of a running game.
SavedGameStatus LocalSavedGameClient::Gate(const char* call) const {
  if (!services_.configuration().savedGamesEnabled()) {
    engine::Log::Warn("games: {} needs saved games enabled in the client configuration", call);
    return SavedGameStatus::InternalError;
  }
  if (services_.settings().offline) return SavedGameStatus::TimeoutError;
  if (!services_.IsAuthenticated()) return SavedGameStatus::AuthenticationError;
  return SavedGameStatus::Success;
}

SavedGameStatus LocalSavedGameClient::GateNamed(const char* call, const std::string& name) const {
  // The name is checked before anything else, and never logged: it may hold anything.
  if (const std::string problem = SavedGameName::Problem(name); !problem.empty()) {
    engine::Log::Warn("games: {} refused: {}", call, problem);
    return SavedGameStatus::BadInputError;
  }
  return Gate(call);
}

void LocalSavedGameClient::Finish(const char* call, const std::string& name, SavedGameStatus status,
                                  MetadataCallback callback, SavedGameMetadata game) {
  if (services_.debugLogEnabled()) engine::Log::Info("games: {} '{}' -> {}", call, name, ToString(status));
  if (!callback) return;
  dispatch_.Post([callback = std::move(callback), status, game = std::move(game)] { callback(status, game); });
}

void LocalSavedGameClient::OpenWithAutomaticConflictResolution(std::string name, DataSource,
                                                               ConflictResolutionStrategy strategy,
                                                               MetadataCallback callback) {
  SavedGameStatus status = GateNamed("OpenWithAutomaticConflictResolution", name);
  SavedGameMetadata game;
  if (status == SavedGameStatus::Success) {
    SavedGameRecord record;
    std::string error;
    switch (store_.Resolve(name, strategy, record, error)) {
      case SavedGameStore::Load::Found:
        game = store_.MetadataOf(record);
        break;
      case SavedGameStore::Load::Missing:
        game.name = name;  // a new saved game: it exists once it is first committed
        break;
      case SavedGameStore::Load::Damaged:
        engine::Log::Warn("games: a saved game cannot be opened: {}", error);
        status = SavedGameStatus::InternalError;
        break;
    }
    // ReadBinaryData and CommitUpdate refuse metadata without this mark, so the result of a failed
    // open cannot be used to commit over a damaged game.
    game.isOpen = status == SavedGameStatus::Success;
  }
  // A refused name is replaced by "?" because Finish writes the name to the debug log.
  Finish("OpenWithAutomaticConflictResolution", status == SavedGameStatus::BadInputError ? "?" : name, status,
         std::move(callback), std::move(game));
}

void LocalSavedGameClient::ReadBinaryData(const SavedGameMetadata& game, DataCallback callback) {
  SavedGameStatus status = game.isOpen ? GateNamed("ReadBinaryData", game.name) : SavedGameStatus::BadInputError;
  std::vector<std::uint8_t> data;
  if (status == SavedGameStatus::Success) {
    SavedGameRecord record;
    std::string error;
    // The false picks the stored copy and not the one waiting in conflict, which CommitUpdate
    // writes by passing true.
    switch (store_.Read(game.name, false, record, error)) {
      case SavedGameStore::Load::Found:
        // If the game was opened at version 3 and committed again since, the store holds 4: the
        // bytes would not match the metadata the caller has, so none are returned.
        if (record.version == game.version) {
          data = std::move(record.data);
        } else {
          engine::Log::Warn("games: '{}' changed since it was opened; open it again to read it", game.name);
          status = SavedGameStatus::InternalError;
        }
        break;
      case SavedGameStore::Load::Missing:
        // Opened as new and never committed: it has no data yet. Gone since it was opened: an error.
        if (game.version != 0) status = SavedGameStatus::InternalError;
        break;
      case SavedGameStore::Load::Damaged:
        engine::Log::Warn("games: a saved game cannot be read: {}", error);
        status = SavedGameStatus::InternalError;
        break;
    }
  }
  if (services_.debugLogEnabled())
    engine::Log::Info("games: ReadBinaryData -> {} ({} bytes)", ToString(status), data.size());
  if (!callback) return;
  dispatch_.Post([callback = std::move(callback), status, data = std::move(data)] { callback(status, data); });
}

void LocalSavedGameClient::CommitUpdate(const SavedGameMetadata& game, const SavedGameUpdate& update,
                                        std::vector<std::uint8_t> data, MetadataCallback callback) {
  SavedGameStatus status = game.isOpen ? GateNamed("CommitUpdate", game.name) : SavedGameStatus::BadInputError;
  if (status == SavedGameStatus::Success) {
    // An absent cover and an empty one both pass. They differ further down: absent leaves the
    // record's picture as it is, empty clears it.
    const bool badCover = update.coverImagePng && !update.coverImagePng->empty() &&
                          (!SavedGameFile::LooksLikePng(*update.coverImagePng) ||
                           update.coverImagePng->size() > SavedGameFile::kMaxCoverBytes);
    const bool badTime = update.playedTime && update.playedTime->count() < 0;
    if (badCover || badTime || data.size() > SavedGameFile::kMaxDataBytes) {
      engine::Log::Warn("games: CommitUpdate refused: {}", badCover ? "the cover is not a PNG picture of at most 4 MiB"
                                                             : badTime ? "the played time is negative"
                                                                       : "the data is larger than 16 MiB");
      status = SavedGameStatus::BadInputError;
    }
  }
  SavedGameMetadata result;
  if (status == SavedGameStatus::Success) {
    SavedGameRecord stored;
    std::string error;
    const SavedGameStore::Load load = store_.Read(game.name, false, stored, error);
    // A commit from the copy that is stored replaces it; one from a stale copy (the stored game was
    // committed again since this copy was opened) waits beside it for the next open to settle.
    const bool current = load != SavedGameStore::Load::Found || stored.version == game.version;
    if (load == SavedGameStore::Load::Damaged) {
      engine::Log::Warn("games: {}; the commit replaces it", error);
      store_.SetAside(store_.PathOf(game.name, false), error);
    }
    SavedGameRecord record;
    record.name = game.name;
    record.description = game.description;
    record.playedTimeMs = game.playedTime.count();
    // The metadata holds only a path to the picture, so the bytes come from the stored record. A
    // stale copy does not take them: they belong to the newer commit.
    if (load == SavedGameStore::Load::Found && current) record.cover = std::move(stored.cover);
    if (update.description) record.description = *update.description;
    if (update.playedTime) record.playedTimeMs = update.playedTime->count();
    if (update.coverImagePng) record.cover = *update.coverImagePng;
    record.modifiedMs = NowMs();
    // Counts on from the version the caller opened, not the stored one: a new game at 0 gets 1.
    record.version = game.version + 1;
    record.data = std::move(data);
    if (store_.Write(record, !current, error)) {
      result = store_.MetadataOf(record);
      if (!current) result.coverImagePath.clear();  // the waiting version's picture is stored once it wins
    } else {
      engine::Log::Warn("games: a saved game cannot be written: {}", error);
      status = SavedGameStatus::InternalError;
    }
  }
  Finish("CommitUpdate", status == SavedGameStatus::BadInputError ? "?" : game.name, status, std::move(callback),
         std::move(result));
}

void LocalSavedGameClient::Delete(const SavedGameMetadata& game) {
  if (GateNamed("Delete", game.name) != SavedGameStatus::Success) return;
  std::string error;
  if (!store_.Remove(game.name, error)) engine::Log::Warn("games: a saved game cannot be deleted: {}", error);
  if (services_.debugLogEnabled()) engine::Log::Info("games: Delete '{}'", game.name);
}

// maxDisplayed must be at least 1, which ShowSelectSavedGameUI checks: -1 would convert to the
// largest size_t and lift the cap. With 5 games and a limit of 3, the first 3 in store_.List()
// order remain.
std::vector<SavedGameMetadata> LocalSavedGameClient::Listed(int maxDisplayed) const {
  std::vector<SavedGameMetadata> games = store_.List();
  if (games.size() > std::size_t(maxDisplayed)) games.resize(std::size_t(maxDisplayed));
  return games;
}

void LocalSavedGameClient::ShowSelectSavedGameUI(std::string title, int maxDisplayed, bool allowCreate,
                                                 bool allowDelete, SelectCallback callback) {
  // A refused request returns before CancelSelection, so a selection already on show stays open.
  SavedGameStatus status = maxDisplayed < 1 ? SavedGameStatus::BadInputError : Gate("ShowSelectSavedGameUI");
  if (status != SavedGameStatus::Success) {
    if (callback) dispatch_.Post([callback = std::move(callback), status] { callback(status, std::nullopt); });
    return;
  }
  CancelSelection();  // one selection screen at a time: a new request replaces the old one
  selectCallback_ = std::move(callback);
  if (PageBuilder::headless()) {
    const std::vector<SavedGameMetadata> games = Listed(maxDisplayed);
    switch (services_.settings().headlessSelection) {
      case GamesSettings::HeadlessSelection::CreateNew:
        // Success without a game means a new one is wanted. When creating is not allowed, the
        // break leads to UserCanceled.
        if (allowCreate) return FinishSelection(SavedGameStatus::Success, std::nullopt);
        break;
      case GamesSettings::HeadlessSelection::MostRecent:
        // The front entry is the most recent only as long as store_.List() puts the newest first.
        if (!games.empty()) return FinishSelection(SavedGameStatus::Success, games.front());
        break;
      case GamesSettings::HeadlessSelection::Cancel:
        break;
    }
    return FinishSelection(SavedGameStatus::UserCanceled, std::nullopt);
  }
  SavedGameSelectPage::Actions actions;
  actions.pick = [this](const SavedGameMetadata& game) { FinishSelection(SavedGameStatus::Success, game); };
  actions.create = [this] { FinishSelection(SavedGameStatus::Success, std::nullopt); };
  actions.cancel = [this] { FinishSelection(SavedGameStatus::UserCanceled, std::nullopt); };
  actions.remove = [this, maxDisplayed](const SavedGameMetadata& game) {
    Delete(game);
    // Listed afresh, so a game the limit had hidden can move up: with 4 games and a limit of 3,
    // deleting one shows the other 3.
    return Listed(maxDisplayed);
  };
  select_ = std::make_unique<SavedGameSelectPage>(title, Listed(maxDisplayed), allowCreate, allowDelete,
                                                  std::move(actions));
}

void LocalSavedGameClient::FinishSelection(SavedGameStatus status, std::optional<SavedGameMetadata> game) {
  // The page's own actions call this, so the reset destroys the page while its action runs.
  // Nothing after it may use the page; game is a copy held by this call, so it stays valid.
  select_.reset();
  SelectCallback callback = std::move(selectCallback_);
  // A moved-from std::function has no certain state, and CancelSelection tests this member.
  selectCallback_ = nullptr;
  if (services_.debugLogEnabled()) engine::Log::Info("games: ShowSelectSavedGameUI -> {}", ToString(status));
  if (callback) dispatch_.Post([callback = std::move(callback), status, game = std::move(game)] { callback(status, game); });
}

void LocalSavedGameClient::CancelSelection() {
  // Both are tested because a page can be up with a null callback. With nothing pending this does
  // nothing, so SignOut can call it without checking first.
  if (select_ || selectCallback_) FinishSelection(SavedGameStatus::UserCanceled, std::nullopt);
}

}  // namespace sdk
