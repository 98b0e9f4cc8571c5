/*
 * Signs the player in to the game services and carries the preference file to and from a cloud
 * saved game. Start does its set-up once, guarded by StaticScript::playGames. From ShowSelectUI
 * the path splits: a picked entry goes through OpenSavedGame, OnSavedGameOpened and
 * RestoreDownloaded to CloudRestore, while an answer without an entry goes to SaveGame and ends in
 * OnSavedGameWritten. The answers come through callbacks, so the ones that need the component hold
 * a Ref and test it, and the later steps look the client up again.
 */
#include "game/services/play_games.h"

#include <time.h>

#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/locale/localization.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/preference_files.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/screenshot.h"
#include "engine/ui/button.h"
#include "game/services/cloud_restore.h"
#include "game/state/save_keys.h"
#include "game/state/static_script.h"
#include "sdk/games/atomic_file.h"
#include "sdk/games/game_services.h"
#include "sdk/games/games_client_configuration.h"
#include "sdk/platform/native_bridge.h"

namespace game {

VORNHAUL_COMPONENT(PlayGames, engine::Behaviour) {
  VORNHAUL_FIELD(cars);
  VORNHAUL_FIELD(signInButton);
  VORNHAUL_FIELD(signOutButton);
  VORNHAUL_FIELD(SaveButton);
  VORNHAUL_METHOD(GetSingIn);
  VORNHAUL_METHOD(SignIn);
  VORNHAUL_METHOD(SignOut);
  VORNHAUL_METHOD(ShowSelectUI);
}

namespace {

// An open may be answered from the local cache. Of two conflicting versions the one with the
// longest played time wins, so the playedTime set in SaveGame decides which save survives.
constexpr auto kSource = sdk::DataSource::ReadCacheOrNetwork;
constexpr auto kConflicts = sdk::ConflictResolutionStrategy::UseLongestPlaytime;

// Class-wide like the shared state: the first garage start of the process sets it.
double startSeconds = 0.0;

void ClearStart() { startSeconds = 0.0; }

std::string Translated(const char* term) {
  const engine::Localization* texts = engine::Localization::Get();
  return texts != nullptr ? texts->Translate(term) : std::string(term);
}

// The date and time as the player's clock shows them: a label in the saved-game list, never a
// figure the game plays by.
std::string LocalDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char text[64] = {};
  // When strftime returns 0 the buffer's contents are unspecified, so an empty text is returned;
  // the saved game's description then carries no date.
  if (localtime_r(&now, &local) == nullptr || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) == 0) return {};
  return text;
}

// An empty result means there is no bridge to name the directory. SaveGame and
// CloudRestore::Restore both refuse an empty directory instead of building a path from it.
std::string PrefsDirectory() {
  const sdk::NativeBridge* bridge = sdk::NativeBridge::Get();
  return bridge != nullptr ? bridge->PrefsFile() : std::string();
}

sdk::SavedGameClient* SavedGames() {
  sdk::GameServices* services = sdk::GameServices::Get();
  return services != nullptr ? &services->savedGames() : nullptr;
}

}  // namespace

double PlayGames::startDateTime() { return startSeconds; }

void PlayGames::Start() {
  StaticScript::AddResetHook(&ClearStart);
  // Later starts of the garage stop here, so startSeconds keeps the first start's time and the
  // services are not initialized again.
  if (StaticScript::playGames) return;
  startSeconds = engine::Time::unscaledTime();
  if (sdk::GameServices* services = sdk::GameServices::Get()) {
    services->Initialize(sdk::GamesClientConfiguration::Builder().EnableSavedGames().RequestEmail().Build());
    services->SetDebugLogEnabled(false);
    // Sign-in at start is tried only if the stored choice is 1: SignIn writes 1 and SignOut writes
    // 0.
    if (engine::PlayerPrefs::GetInt(SaveKeys::kAuthenticate) == 1) {
      // The answer may come after this component is gone. The Ref then yields null and the
      // callback does nothing, where a captured this would dangle.
      engine::Ref<PlayGames> self(this);
      services->Authenticate(true, [self](bool) {
        if (PlayGames* playGames = self.get()) playGames->SignedIn();
      });
    }
  }
  StaticScript::playGames = true;
}

// Whatever the answer: the buttons show the signed-in state until GetSingIn looks again.
void PlayGames::SignedIn() { ShowButtons(true); }

void PlayGames::ShowButtons(bool signedIn) {
  if (engine::GameObject* button = signInButton.get()) button->SetActive(!signedIn);
  if (engine::GameObject* button = signOutButton.get()) button->SetActive(signedIn);
  if (engine::Button* button = SaveButton.get()) button->SetInteractable(signedIn);
}

void PlayGames::GetSingIn() {
  const sdk::GameServices* services = sdk::GameServices::Get();
  ShowButtons(services != nullptr && services->IsAuthenticated());
}

void PlayGames::SignIn() {
  if (sdk::GameServices* services = sdk::GameServices::Get()) {
    engine::Ref<PlayGames> self(this);
    services->Authenticate(false, [self](bool) {
      if (PlayGames* playGames = self.get()) playGames->SignedIn();
    });
  }
  // Written without waiting for the answer, so a sign-in that fails or is cancelled is still tried
  // again at the next start of the process.
  engine::PlayerPrefs::SetInt(SaveKeys::kAuthenticate, 1);
}

void PlayGames::SignOut() {
  if (sdk::GameServices* services = sdk::GameServices::Get()) services->SignOut();
  engine::PlayerPrefs::SetInt(SaveKeys::kAuthenticate, 0);
  ShowButtons(false);
}

void PlayGames::ShowSelectUI() {
  sdk::SavedGameClient* client = SavedGames();
  if (client == nullptr) return;
  engine::Ref<PlayGames> self(this);
  client->ShowSelectSavedGameUI(Translated(kSelectTitle), kMostListed, true, true,
                                [self](sdk::SavedGameStatus status, const std::optional<sdk::SavedGameMetadata>& game) {
                                  if (PlayGames* playGames = self.get()) playGames->OnSavedGameSelected(status, game);
                                });
}

void PlayGames::OnSavedGameSelected(sdk::SavedGameStatus status, const std::optional<sdk::SavedGameMetadata>& game) {
  if (status != sdk::SavedGameStatus::Success) return;
  // Success with an entry means restoring it, which replaces the local keys; success without one
  // means saving the present progress to the cloud.
  if (game.has_value()) {
    OpenSavedGame(game->name);
    return;
  }
  // Seconds since the first garage start, never below 0, rounded to milliseconds: a start at 12.5
  // and a clock at 72.75 give 60.25 seconds, passed on as 60250.
  const double played = std::max(0.0, engine::Time::unscaledTime() - startSeconds);
  SaveGame(std::nullopt, std::chrono::milliseconds(static_cast<std::int64_t>(std::llround(played * 1000.0))));
}

void PlayGames::OpenSavedGame(const std::string& fileName) {
  if (sdk::SavedGameClient* client = SavedGames()) client->OpenWithAutomaticConflictResolution(fileName, kSource, kConflicts, &OnSavedGameOpened);
}

void PlayGames::OnSavedGameOpened(sdk::SavedGameStatus status, const sdk::SavedGameMetadata& game) {
  // A failed open restores nothing: the store keeps its keys.
  if (status != sdk::SavedGameStatus::Success || !game.valid()) {
    engine::Log::Warn("cloud save: the saved game could not be opened ({})", sdk::ToString(status));
    return;
  }
  sdk::SavedGameClient* client = SavedGames();
  if (client == nullptr) return;
  // The callback captures nothing and calls a static method, so a restore is carried through even
  // if the component that asked for it has been destroyed meanwhile.
  client->ReadBinaryData(game, [](sdk::SavedGameStatus read, const std::vector<std::uint8_t>& bytes) {
    if (read != sdk::SavedGameStatus::Success) {
      engine::Log::Warn("cloud save: the saved game's data could not be read ({})", sdk::ToString(read));
      return;
    }
    RestoreDownloaded(bytes);
  });
}

bool PlayGames::RestoreDownloaded(const std::vector<std::uint8_t>& bytes) {
  // Restore logs its own reason for a refusal and leaves the store as it was, so the current scene
  // simply goes on. After a success the reload is needed because running objects may still hold
  // values read from the old keys. StaticScript::playGames stays true through it, so Start does
  // not sign in a second time.
  if (!CloudRestore::Restore(bytes, PrefsDirectory())) return false;
  // The game starts again from its first scene on the restored keys; the shared state stays.
  if (engine::SceneManager* scenes = engine::SceneManager::Get()) scenes->LoadScene(0);
  return true;
}

std::vector<std::uint8_t> PlayGames::CoverPng() const {
  // The cover is the first car's picture. With no cars, or an empty first entry, the result is
  // empty and SaveGame uploads without a cover.
  if (cars.empty() || !cars.front()) return {};
  const engine::Sprite& picture = *cars.front();
  return engine::Screenshot::EncodePng(picture.width(), picture.height(), picture.rgba());
}

void PlayGames::SaveGame(const std::optional<sdk::SavedGameMetadata>& game, std::chrono::milliseconds totalPlaytime) {
  sdk::SavedGameClient* client = SavedGames();
  const std::string directory = PrefsDirectory();
  // Checked before anything is written: with no client or no directory the call ends without
  // saving the store.
  if (client == nullptr || directory.empty()) return;
  // What is uploaded is the file as it stands on disk; the store is saved first so the file holds
  // this moment's progress, not the last frame's.
  engine::PlayerPrefs::Save();
  sdk::SavedGameUpdate update;
  update.playedTime = totalPlaytime;
  update.description = Translated(kDescriptionTerm) + " " + LocalDateTime();
  if (std::vector<std::uint8_t> cover = CoverPng(); !cover.empty()) update.coverImagePng = std::move(cover);
  const std::string file = directory + kPrefsFile;
  // The open answers later, so the callback owns copies of the game, the update and the path, and
  // does not use this. It opens kSavedGameName even when the caller passed a game of its own.
  client->OpenWithAutomaticConflictResolution(
      kSavedGameName, kSource, kConflicts,
      [game, update = std::move(update), file](sdk::SavedGameStatus status, const sdk::SavedGameMetadata& opened) {
        if (status != sdk::SavedGameStatus::Success) {
          engine::Log::Warn("cloud save: the saved game could not be opened for saving ({})", sdk::ToString(status));
          return;
        }
        std::vector<std::uint8_t> bytes;
        std::string error;
        // The file is read when the open has answered, so it also holds whatever was saved to disk
        // in between. The size limit is the one Restore applies, and a failed read ends here,
        // before the cloud copy is touched.
        if (sdk::AtomicFile::Read(file, bytes, error, engine::PreferenceFiles::kMostFileBytes) != sdk::AtomicFile::ReadResult::Read) {
          engine::Log::Error("cloud save: the preference file cannot be read for saving: {}", error);
          return;
        }
        sdk::SavedGameClient* client = SavedGames();
        if (client == nullptr) return;
        // A passed game is written to only if it is still open; otherwise the one just opened is
        // the target. OnSavedGameSelected passes none, so its saves go to the opened one.
        const sdk::SavedGameMetadata& target = game.has_value() && game->isOpen ? *game : opened;
        client->CommitUpdate(target, update, std::move(bytes), &OnSavedGameWritten);
      });
}

void PlayGames::OnSavedGameWritten(sdk::SavedGameStatus status, const sdk::SavedGameMetadata&) {
  // A failed write is logged and not retried; the progress is still in the local preference file,
  // and the player can save again.
  if (status != sdk::SavedGameStatus::Success)
    engine::Log::Warn("cloud save: the saved game was not written ({})", sdk::ToString(status));
}

}  // namespace game
