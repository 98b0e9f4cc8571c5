// GameServices: the game-services platform as the game sees it: initialise with a configuration,
// sign the player in (silently when remembered, or with a prompt), sign out, and the saved games.
// The program makes one (the local stand-in, or a recording one in tests) and activates it; the
// game's cloud-save behaviour reaches it through Get(). Completions arrive on the main thread.
#pragma once

#include <functional>
#include <string>

#include "engine/core/service.h"
#include "sdk/games/games_client_configuration.h"
#include "sdk/games/saved_game_client.h"

namespace sdk {

/// Game code reaches the program's service through GameServices::Get() (null when none is installed); the
/// program installs it with a Service<GameServices>::Scope for its run, tests their recorder.
class GameServices : public engine::Service<GameServices> {
 public:
  virtual ~GameServices() = default;

  virtual void Initialize(const GamesClientConfiguration& configuration) = 0;
  /// While on, each call and its outcome are written to the debug log; never the e-mail address.
  virtual void SetDebugLogEnabled(bool enabled) = 0;
  /// `silent`: succeeds only for a player who signed in before and did not sign out; no screen is
  /// shown. Otherwise the player may be asked. The callback gets whether the player is signed in.
  virtual void Authenticate(bool silent, std::function<void(bool signedIn)> callback) = 0;
  virtual void SignOut() = 0;
  virtual bool IsAuthenticated() const = 0;
  /// The signed-in player's name for display; empty when signed out.
  virtual std::string userDisplayName() const = 0;
  /// Only when the configuration requested it and the player is signed in, else empty. Personal
  /// data: show it if needed, never log it.
  virtual std::string userEmail() const = 0;
  virtual SavedGameClient& savedGames() = 0;
};

}  // namespace sdk
