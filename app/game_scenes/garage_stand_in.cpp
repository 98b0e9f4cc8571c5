#include "app/game_scenes/garage_stand_in.h"

#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/text.h"
#include "game/level/level_launcher.h"
#include "game/state/save_keys.h"
#include "game/state/static_script.h"

namespace app {

VORNHAUL_COMPONENT(GarageStandIn, engine::Behaviour) {
  VORNHAUL_FIELD(balance);
  VORNHAUL_FIELD(launchButton);
  VORNHAUL_FIELD(level);
  VORNHAUL_FIELD(car);
  VORNHAUL_METHOD(Launch);
}

void GarageStandIn::Start() {
  // In the garage no level is being played.
  game::StaticScript::curLevelName.clear();
  RefreshMoney();
}

void GarageStandIn::RefreshMoney() {
  if (engine::Text* text = balance.get())
    text->text = "$" + std::to_string(engine::PlayerPrefs::GetInt(game::SaveKeys::kMoney));
}

// Again with the car of the run just played, as the garage keeps the player's choice; the scene's
// car when none was played yet.
void GarageStandIn::Launch() {
  const engine::GameObject* played = game::StaticScript::curCar.get();
  game::LevelLauncher::Launch(level, played != nullptr ? game::SaveKeys::CarName(played->name()) : car);
}

}  // namespace app
