// PlayGames: the cloud save, on an object of the garage. It starts the game-services client once
// per process (signing in silently when the player signed in by hand before), signs in and out,
// and through the saved-game screen either saves the whole preference file, byte for byte, into
// the cloud saved game "Skrellmarch" or restores a saved game into the store and starts the game
// again from its first scene. The cloud panel's buttons call it; nothing else does.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/reflect/asset_ref.h"
#include "engine/ui/sprite.h"
#include "sdk/games/saved_game_metadata.h"

namespace engine {
class Button;
}

namespace game {

class PlayGames : public engine::Behaviour {
 public:
  static constexpr const char* kSavedGameName = "Skrellmarch";
  static constexpr const char* kPrefsFile = "/com.Tobrik.Vornhaul.v2.playerprefs.xml";
  static constexpr const char* kSelectTitle = "Select saved game";
  static constexpr const char* kDescriptionTerm = "Saved game at";
  static constexpr int kMostListed = 5;

  /// Its first picture is the saved game's cover.
  std::vector<engine::AssetRef<engine::Sprite>> cars;
  engine::Ref<engine::GameObject> signInButton;
  engine::Ref<engine::GameObject> signOutButton;
  /// Opens the saved-game screen; pressable only while signed in.
  engine::Ref<engine::Button> SaveButton;

  /// Game seconds (the engine's unscaled clock) at the first start of the cloud save in this
  /// process: the played time of every save of the process is counted from it.
  static double startDateTime();

  void GetSingIn();
  void SignIn();
  void SignOut();
  void ShowSelectUI();
  void OnSavedGameSelected(sdk::SavedGameStatus status, const std::optional<sdk::SavedGameMetadata>& game);
  void OpenSavedGame(const std::string& fileName);
  static void OnSavedGameOpened(sdk::SavedGameStatus status, const sdk::SavedGameMetadata& game);
  /// Saves the preference file into "Skrellmarch"; `game` is used when given, else the one opened.
  void SaveGame(const std::optional<sdk::SavedGameMetadata>& game, std::chrono::milliseconds totalPlaytime);
  static void OnSavedGameWritten(sdk::SavedGameStatus status, const sdk::SavedGameMetadata& game);
  /// Part two of the restore, with the downloaded bytes; true when the game starts again.
  static bool RestoreDownloaded(const std::vector<std::uint8_t>& bytes);

 protected:
  void Start() override;

 private:
  void SignedIn();
  void ShowButtons(bool signedIn);
  /// The first of `cars` as PNG bytes; none without a picture.
  std::vector<std::uint8_t> CoverPng() const;
};

}  // namespace game
