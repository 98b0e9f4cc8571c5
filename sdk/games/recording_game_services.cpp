/*
 * Stands in for the platform's game services by writing each call to a journal and deciding
 * sign-ins from plain switches. The saved-game client shares that journal and asks this object
 * whether the player is signed in, so both report one sequence.
 */
#include "sdk/games/recording_game_services.h"

#include <utility>

namespace sdk {

RecordingGameServices::RecordingGameServices() : savedGames_(*this, journal_) {}

RecordingGameServices::~RecordingGameServices() = default;

void RecordingGameServices::Initialize(const GamesClientConfiguration& configuration) {
  configuration_ = configuration;
  std::string call = "Initialize";
  if (configuration.savedGamesEnabled()) call += " savedGames";
  if (configuration.emailRequested()) call += " email";
  journal_.push_back(call);
}

void RecordingGameServices::SetDebugLogEnabled(bool enabled) {
  journal_.push_back(enabled ? "SetDebugLogEnabled on" : "SetDebugLogEnabled off");
}

void RecordingGameServices::Authenticate(bool silent, std::function<void(bool signedIn)> callback) {
  journal_.push_back(silent ? "Authenticate silent" : "Authenticate prompt");
  if (!signedIn_) signedIn_ = silent ? rememberedSignIn : promptAccepted;
  if (!silent && signedIn_) rememberedSignIn = true;
  // Copied now, so a SignOut before the dispatch does not change what this completion reports.
  const bool result = signedIn_;
  if (callback) dispatch_.Post([callback = std::move(callback), result] { callback(result); });
}

void RecordingGameServices::SignOut() {
  journal_.push_back("SignOut");
  signedIn_ = false;
  rememberedSignIn = false;
}

}  // namespace sdk
