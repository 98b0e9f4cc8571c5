// GamesSettings: how the local game services behave: who the local player is, whether the service
// is reachable, and how headless runs (no window, so no prompt can be answered) settle the screens
// that would wait for the player.
#pragma once

#include <string>

namespace engine {
class ProjectSettings;
}

namespace sdk {

struct GamesSettings {
  enum class HeadlessSelection { Cancel, CreateNew, MostRecent };

  /// The local player's name on the sign-in prompt. "gamesDisplayName"
  std::string displayName = "Driver";
  /// The local player's address, given out only when the client asks for it; never logged. Not a
  /// project setting: personal data does not belong in the content.
  std::string email;
  /// As if the network were down: sign-in fails and saved-game operations time out. "gamesOffline" (0 or 1)
  bool offline = false;
  /// How a prompted sign-in ends in a headless run. "gamesHeadlessSignIn" (0 or 1)
  bool headlessSignInAccepted = true;
  /// How the saved-game screen ends in a headless run: "cancel", "new" or "latest".
  /// "gamesHeadlessSelection"
  HeadlessSelection headlessSelection = HeadlessSelection::Cancel;

  /// The defaults above with the keys the project's settings hold.
  static GamesSettings FromProject(const engine::ProjectSettings& project);
};

}  // namespace sdk
