/*
 * Checks a requested level and car, records the choice in StaticScript, and asks for the scene
 * load. Launch goes through Prepare and then Load, while a caller that sets the shared state
 * itself can call Load alone. Prepare tests the level first, then lets ChooseCar test the car, and
 * writes the level fields only after both have passed, so a refused request leaves the previous
 * choice in place.
 */
#include "game/level/level_launcher.h"

#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/reflect/load_result.h"
#include "engine/reflect/template_library.h"
#include "game/state/save_keys.h"
#include "game/state/static_script.h"
#include "game/vehicle/car_controll.h"
#include "sdk/analytics/analytics.h"

namespace game {
namespace {

// Builds the refusal text from the build order, for example "there is no level 'Level-99'; the
// levels are: Level-1, Level-2". The list is left out when no scene qualifies.
std::string UnknownLevel(const std::string& level, const engine::SceneManager& scenes) {
  std::string levels;
  for (int i = 0; i < scenes.sceneCount(); ++i)
    if (LevelLauncher::IsLevelScene(scenes.NameAt(i))) levels += (levels.empty() ? "" : ", ") + scenes.NameAt(i);
  return "there is no level '" + level + "'" + (levels.empty() ? std::string() : "; the levels are: " + levels);
}

}  // namespace

// The size test demands at least one character after the prefix; without it a bare "Level-" would
// pass, as the digit search would find nothing wrong. "Level-12" passes and "Level-12E" fails, so
// an extra level's name must be reduced to its base first.
bool LevelLauncher::IsLevelScene(const std::string& name) {
  constexpr std::string_view kPrefix = "Level-";
  return name.size() > kPrefix.size() && name.compare(0, kPrefix.size(), kPrefix) == 0 &&
         name.find_first_not_of("0123456789", kPrefix.size()) == std::string::npos;
}

LevelLauncher::Plan LevelLauncher::Prepare(const std::string& level, const std::string& car) {
  Plan plan;
  const std::string scene = SaveKeys::BaseLevelName(level);
  // Both tests are needed: the name test refuses scenes that exist but are not levels, the index
  // test refuses level names outside the build order. With no scene manager the level goes
  // unchecked.
  if (const engine::SceneManager* scenes = engine::SceneManager::Get();
      scenes != nullptr && (!IsLevelScene(scene) || scenes->IndexOf(scene) < 0)) {
    plan.refusal = Refusal::kUnknownLevel;
    plan.reason = UnknownLevel(level, *scenes);
    return plan;
  }
  // This replaces the whole plan, so the scene can only be filled in afterwards.
  plan = ChooseCar(car);
  if (plan.refusal != Refusal::kNone) return plan;
  StaticScript::lastGameADSActivete = false;
  StaticScript::curLevelName = level;
  // Asked of the full name, because the base name in scene no longer shows that the level is an
  // extra one.
  const bool extra = SaveKeys::IsExtraLevel(level);
  StaticScript::extraLevel = extra;
  // An extra level plays the scene of its base level; its car's name comes from the garage's
  // level button, which a launch without the garage does not have.
  if (extra) StaticScript::extraLevelCarName = car;
  plan.scene = scene;
  return plan;
}

LevelLauncher::Plan LevelLauncher::ChooseCar(const std::string& car) {
  Plan plan;
  engine::TemplateLibrary* templates = engine::TemplateLibrary::Get();
  if (templates == nullptr) {
    plan.refusal = Refusal::kUnknownCar;
    plan.reason = "no content is open to find the car '" + car + "' in";
    return plan;
  }
  // An unknown name is a wrong request; a template that exists and does not load is broken content.
  std::filesystem::path file;
  std::string error;
  // With an error code, is_regular_file returns false on a file system error instead of throwing,
  // so such a path ends as an unknown car.
  std::error_code ec;
  if (!templates->content().Resolve("templates", car, ".json", file, error) || !std::filesystem::is_regular_file(file, ec)) {
    plan.refusal = Refusal::kUnknownCar;
    plan.reason = "there is no car template '" + car + "'";
    return plan;
  }
  const engine::LoadResult<engine::GameObject*> loaded = templates->Load(car);
  if (!loaded) {
    plan.refusal = Refusal::kBrokenContent;
    plan.reason = loaded.error().what();
    return plan;
  }
  engine::GameObject* carTemplate = *loaded;
  // The car spawner drives what it puts at the start through its CarControll.
  if (carTemplate->GetComponent<CarControll>() == nullptr) {
    plan.refusal = Refusal::kUnknownCar;
    plan.reason = "the template '" + car + "' is not a car: it has no CarControll";
    return plan;
  }
  // This is the template itself, not a car in the scene; PlayerSpawner makes the driven copy from
  // it.
  StaticScript::curCar = carTemplate;
  return plan;
}

bool LevelLauncher::Launch(const std::string& level, const std::string& car) {
  const Plan plan = Prepare(level, car);
  // An empty scene is the mark of a refusal.
  if (plan.scene.empty()) {
    if (plan.refusal == Refusal::kBrokenContent && engine::SceneManager::Get() != nullptr)
      engine::SceneManager::Get()->ReportBrokenContent(plan.reason);
    else
      engine::Log::Error("cannot start '{}' with the car '{}': {}", level, car, plan.reason);
    return false;
  }
  Load(level, car);
  return true;
}

// The event carries the full name, so an extra level is told apart from its base level, though
// both load the same scene.
void LevelLauncher::Load(const std::string& level, const std::string& carName) {
  if (sdk::Analytics* analytics = sdk::Analytics::Get())
    analytics->LogEvent(sdk::Analytics::kEventLevelStart, {{sdk::Analytics::kParameterLevelName, level}, {"CarName", carName}});
  if (engine::SceneManager* scenes = engine::SceneManager::Get()) scenes->LoadSceneAsync(SaveKeys::BaseLevelName(level));
}

}  // namespace game
