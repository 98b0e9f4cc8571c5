// LocalGameServices: the game-services platform that works offline on this machine. The local player
// signs in on an in-game prompt (SignInPage) and is remembered in <data dir>/cloud/account.json, so
// the next process can sign in silently; saved games live in the same folder (LocalSavedGameClient).
// The program makes one at start with the data dir and activates it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "sdk/games/game_services.h"
#include "sdk/games/games_settings.h"
#include "sdk/games/local_saved_game_client.h"
#include "sdk/pages/service_dispatch.h"
#include "sdk/pages/service_page.h"

namespace sdk {

class LocalGameServices final : public GameServices {
 public:
  static constexpr const char* kAccountFile = "account.json";

  LocalGameServices(GamesSettings settings, const std::filesystem::path& dataDirectory);
  ~LocalGameServices() override;

  void Initialize(const GamesClientConfiguration& configuration) override;
  void SetDebugLogEnabled(bool enabled) override { debugLog_ = enabled; }
  void Authenticate(bool silent, std::function<void(bool signedIn)> callback) override;
  void SignOut() override;
  bool IsAuthenticated() const override { return signedIn_; }
  std::string userDisplayName() const override;
  std::string userEmail() const override;
  SavedGameClient& savedGames() override { return savedGames_; }
  LocalSavedGameClient& localSavedGames() { return savedGames_; }

  GamesSettings& settings() { return settings_; }
  const GamesSettings& settings() const { return settings_; }
  const GamesClientConfiguration& configuration() const { return configuration_; }
  bool debugLogEnabled() const { return debugLog_; }
  /// Whether a sign-in is remembered on disk for the next process.
  bool remembered() const;
  /// The sign-in prompt on show, or null.
  ServicePage* signInPage() const { return prompt_.get(); }
  const std::filesystem::path& cloudDirectory() const { return cloud_; }

 private:
  void SignInNow();
  void Remember(bool signedIn) const;
  void EndPrompt(bool signedIn);

  GamesSettings settings_;
  GamesClientConfiguration configuration_;
  std::filesystem::path cloud_;
  bool signedIn_ = false;
  bool debugLog_ = false;
  engine::Ref<ServicePage> prompt_;
  std::vector<std::function<void(bool)>> waiting_;
  ServiceDispatch dispatch_;
  LocalSavedGameClient savedGames_;
};

}  // namespace sdk
