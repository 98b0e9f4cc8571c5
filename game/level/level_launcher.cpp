#include "game/level/level_launcher.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/reflect/load_result.h"
#include "engine/reflect/template_library.h"
#include "game/state/save_keys.h"
#include "game/state/static_script.h"
#include "sdk/analytics/analytics.h"

namespace game {

std::string LevelLauncher::Prepare(const std::string& level, const std::string& car) {
  engine::TemplateLibrary* templates = engine::TemplateLibrary::Get();
  if (templates == nullptr) {
    engine::Log::Error("cannot start '{}': no content is open to find the car '{}' in", level, car);
    return {};
  }
  const engine::LoadResult<engine::GameObject*> loaded = templates->Load(car);
  if (!loaded) {
    engine::Log::Error("cannot start '{}' with the car '{}': {}", level, car, loaded.error().what());
    return {};
  }
  engine::GameObject* carTemplate = *loaded;
  StaticScript::lastGameADSActivete = false;
  StaticScript::curLevelName = level;
  StaticScript::curCar = carTemplate;
  const bool extra = SaveKeys::IsExtraLevel(level);
  StaticScript::extraLevel = extra;
  // An extra level plays the scene of its base level; its car's name comes from the garage's
  // level button, which a launch without the garage does not have.
  if (extra) StaticScript::extraLevelCarName = car;
  return SaveKeys::BaseLevelName(level);
}

bool LevelLauncher::Launch(const std::string& level, const std::string& car) {
  const std::string scene = Prepare(level, car);
  if (scene.empty()) return false;
  if (sdk::Analytics* analytics = sdk::Analytics::Get())
    analytics->LogEvent(sdk::Analytics::kEventLevelStart, {{sdk::Analytics::kParameterLevelName, level}, {"CarName", car}});
  engine::SceneManager::Get()->LoadSceneAsync(scene);
  return true;
}

}  // namespace game
