// LocalSavedGameClient: the saved games of the local game services, kept as files in the cloud
// folder (SavedGameStore). The work is done inside each call, so a commit is on the disk when the
// call returns; only the completion waits for the next dispatch. The selection screen is an in-game
// page, settled by the settings in headless runs.
#pragma once

#include <memory>

#include "sdk/games/saved_game_client.h"
#include "sdk/games/saved_game_select_page.h"
#include "sdk/games/saved_game_store.h"
#include "sdk/pages/service_dispatch.h"

namespace sdk {

class LocalGameServices;

class LocalSavedGameClient final : public SavedGameClient {
 public:
  LocalSavedGameClient(LocalGameServices& services, std::filesystem::path cloudDirectory);
  ~LocalSavedGameClient() override;

  void ShowSelectSavedGameUI(std::string title, int maxDisplayed, bool allowCreate, bool allowDelete,
                             SelectCallback callback) override;
  void OpenWithAutomaticConflictResolution(std::string name, DataSource source, ConflictResolutionStrategy strategy,
                                           MetadataCallback callback) override;
  void ReadBinaryData(const SavedGameMetadata& game, DataCallback callback) override;
  void CommitUpdate(const SavedGameMetadata& game, const SavedGameUpdate& update, std::vector<std::uint8_t> data,
                    MetadataCallback callback) override;
  void Delete(const SavedGameMetadata& game) override;

  const SavedGameStore& store() const { return store_; }
  /// The selection screen on show, or null.
  SavedGameSelectPage* selectPage() const { return select_.get(); }
  /// Ends an open selection screen as cancelled (signing out does).
  void CancelSelection();

 private:
  /// Success, or why the service refuses any saved-game call now (signed out, offline...).
  SavedGameStatus Gate(const char* call) const;
  SavedGameStatus GateNamed(const char* call, const std::string& name) const;
  void Finish(const char* call, const std::string& name, SavedGameStatus status, MetadataCallback callback,
              SavedGameMetadata game);
  void FinishSelection(SavedGameStatus status, std::optional<SavedGameMetadata> game);
  std::vector<SavedGameMetadata> Listed(int maxDisplayed) const;

  LocalGameServices& services_;
  SavedGameStore store_;
  std::unique_ptr<SavedGameSelectPage> select_;
  SelectCallback selectCallback_;
  ServiceDispatch dispatch_;
};

}  // namespace sdk
