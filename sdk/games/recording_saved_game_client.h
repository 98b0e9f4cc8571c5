// RecordingSavedGameClient: the saved games of the recording game services, for the game's tests.
// Every call goes into the services' journal; saved games are kept in memory, so an open, a read and
// a commit behave like the real ones. The test ends the selection screen by hand (FinishSelection),
// can make the next operation fail (FailNext) and can look at what was committed (Find).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sdk/games/saved_game_client.h"
#include "sdk/pages/service_dispatch.h"

namespace sdk {

class RecordingGameServices;

class RecordingSavedGameClient final : public SavedGameClient {
 public:
  struct Stored {
    SavedGameMetadata metadata;
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> coverPng;
  };

  RecordingSavedGameClient(const RecordingGameServices& services, std::vector<std::string>& journal);

  void ShowSelectSavedGameUI(std::string title, int maxDisplayed, bool allowCreate, bool allowDelete,
                             SelectCallback callback) override;
  void OpenWithAutomaticConflictResolution(std::string name, DataSource source, ConflictResolutionStrategy strategy,
                                           MetadataCallback callback) override;
  void ReadBinaryData(const SavedGameMetadata& game, DataCallback callback) override;
  void CommitUpdate(const SavedGameMetadata& game, const SavedGameUpdate& update, std::vector<std::uint8_t> data,
                    MetadataCallback callback) override;
  void Delete(const SavedGameMetadata& game) override;

  /// Ends the selection screen the game asked for; false when none is waiting.
  bool FinishSelection(SavedGameStatus status, std::optional<SavedGameMetadata> game = std::nullopt);
  bool selectionPending() const { return static_cast<bool>(selectCallback_); }
  /// The next open, read, commit or selection completes with `status` instead.
  void FailNext(SavedGameStatus status) { failNext_ = status; }
  /// A saved game as stored, or null.
  const Stored* Find(const std::string& name) const;
  /// Puts a saved game in the store, as if an earlier session had committed it.
  void Put(SavedGameMetadata metadata, std::vector<std::uint8_t> data);

 private:
  /// Success, or the status this call ends with (a forced failure, a refused name, signed out).
  SavedGameStatus Check(const std::string& name, bool needsName);

  const RecordingGameServices& services_;
  std::vector<std::string>& journal_;
  std::map<std::string, Stored> games_;
  std::optional<SavedGameStatus> failNext_;
  SelectCallback selectCallback_;
  ServiceDispatch dispatch_;
};

}  // namespace sdk
