// RecordingGameServices: the game-services platform for the game's tests. It records every call in
// one journal ("Initialize savedGames email", "Authenticate silent", "CommitUpdate Skrellmarch ...")
// and answers sign-ins from two switches the test sets: whether a sign-in is remembered (silent)
// and whether the player accepts the prompt. Completions arrive in a later dispatch.
#pragma once

#include <string>
#include <vector>

#include "sdk/games/game_services.h"
#include "sdk/games/recording_saved_game_client.h"
#include "sdk/pages/service_dispatch.h"

namespace sdk {

class RecordingGameServices final : public GameServices {
 public:
  RecordingGameServices();
  ~RecordingGameServices() override;

  void Initialize(const GamesClientConfiguration& configuration) override;
  void SetDebugLogEnabled(bool enabled) override;
  void Authenticate(bool silent, std::function<void(bool signedIn)> callback) override;
  void SignOut() override;
  bool IsAuthenticated() const override { return signedIn_; }
  std::string userDisplayName() const override { return signedIn_ ? displayName : std::string(); }
  std::string userEmail() const override { return signedIn_ && configuration_.emailRequested() ? email : std::string(); }
  SavedGameClient& savedGames() override { return savedGames_; }
  RecordingSavedGameClient& recordedSavedGames() { return savedGames_; }

  /// A silent sign-in succeeds only while this is true.
  bool rememberedSignIn = false;
  /// How the player answers a sign-in prompt.
  bool promptAccepted = true;
  std::string displayName = "Tester";
  std::string email;

  const std::vector<std::string>& calls() const { return journal_; }
  void ClearCalls() { journal_.clear(); }
  const GamesClientConfiguration& configuration() const { return configuration_; }

 private:
  std::vector<std::string> journal_;
  GamesClientConfiguration configuration_;
  bool signedIn_ = false;
  ServiceDispatch dispatch_;
  RecordingSavedGameClient savedGames_;
};

}  // namespace sdk
