/*
 * Copies recognised project settings over the defaults of GamesSettings; a key that is absent
 * leaves its default in place.
 */
#include "sdk/games/games_settings.h"

#include "engine/core/log.h"
#include "engine/reflect/project_settings.h"

namespace sdk {

GamesSettings GamesSettings::FromProject(const engine::ProjectSettings& project) {
  GamesSettings s;
  if (auto v = project.GetString("gamesDisplayName")) s.displayName = *v;
  // Nonzero means on, so 1 and 0.5 both set it; 0 clears it.
  if (auto v = project.GetNumber("gamesOffline")) s.offline = *v != 0.0;
  if (auto v = project.GetNumber("gamesHeadlessSignIn")) s.headlessSignInAccepted = *v != 0.0;
  if (auto v = project.GetString("gamesHeadlessSelection")) {
    if (*v == "cancel") {
      s.headlessSelection = HeadlessSelection::Cancel;
    } else if (*v == "new") {
      s.headlessSelection = HeadlessSelection::CreateNew;
    } else if (*v == "latest") {
      s.headlessSelection = HeadlessSelection::MostRecent;
    } else {
      // The warning is all an unknown word causes: the selection stays Cancel.
      engine::Log::Warn("project settings: gamesHeadlessSelection is \"cancel\", \"new\" or \"latest\", not \"{}\"", *v);
    }
  }
  return s;
}

}  // namespace sdk
