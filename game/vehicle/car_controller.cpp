#include "game/vehicle/car_controller.h"

#include <utility>

#include "engine/reflect/asset_registry.h"
#include "engine/reflect/load_error.h"

namespace game {
namespace {

// A fresh copy of the game asset for each wrapper: a level makes them for the car, its weapon and
// the free camera.
std::unique_ptr<engine::InputActionAsset> GameAssetCopy() {
  const engine::AssetRegistry* registry = engine::AssetRegistry::Get();
  if (registry == nullptr)
    throw engine::LoadError(CarController::kAssetFile, "", "", "no content is open to read the control actions from");
  auto copy = engine::InputActionAsset::CopyOf(registry->content(), "CarController");
  if (!copy) throw copy.error();
  return std::move(*copy);
}

engine::InputActionMap* RequireMap(const engine::InputActionAsset& asset, const char* name, const std::string& shown) {
  engine::InputActionMap* map = asset.FindMap(name);
  if (map == nullptr)
    throw engine::LoadError(shown, "", "", std::string("the control actions need the map '") + name +
                                                 "', which the asset '" + asset.name() + "' does not have");
  return map;
}

engine::InputAction* RequireAction(const engine::InputActionMap& map, const char* name, const std::string& shown) {
  engine::InputAction* action = map.FindAction(name);
  if (action == nullptr)
    throw engine::LoadError(shown, "", "", "the map '" + map.name() + "' has no action '" + name + "'");
  return action;
}

}  // namespace

CarController::CarController()
    : CarController(GameAssetCopy(), kAssetFile) {}

CarController::CarController(const std::string& json, const std::string& shownName)
    : CarController(engine::Unwrap(engine::InputActionAsset::Parse(json, shownName)), shownName) {}

CarController::CarController(std::unique_ptr<engine::InputActionAsset> asset, const std::string& shownName)
    : asset_(std::move(asset)) {
  // Every name is looked up here, once: a renamed action in the asset stops the level from
  // starting with a clear message instead of leaving a car that silently ignores a key.
  m_Car = RequireMap(*asset_, "Car", shownName);
  m_Car_Stering = RequireAction(*m_Car, "Stering", shownName);
  m_Car_Drive = RequireAction(*m_Car, "Drive", shownName);
  m_Car_Break = RequireAction(*m_Car, "Break", shownName);
  m_Car_Turbo = RequireAction(*m_Car, "Turbo", shownName);
  m_Car_Fire = RequireAction(*m_Car, "Fire", shownName);
  m_CameraController = RequireMap(*asset_, "CameraController", shownName);
  m_CameraController_Camera = RequireAction(*m_CameraController, "Camera", shownName);
  m_CameraController_Mouse = RequireAction(*m_CameraController, "Mouse", shownName);
  m_CameraController_ControllEnabled = RequireAction(*m_CameraController, "ControllEnabled", shownName);
  m_CameraController_UPDown = RequireAction(*m_CameraController, "UPDown", shownName);
  m_CameraController_Scroller = RequireAction(*m_CameraController, "Scroller", shownName);
}

CarController::~CarController() = default;

void CarController::Dispose() {
  // The pointers go first: nothing may read them once the asset they point into is gone.
  m_Car = nullptr;
  m_Car_Stering = m_Car_Drive = m_Car_Break = m_Car_Turbo = m_Car_Fire = nullptr;
  m_CameraController = nullptr;
  m_CameraController_Camera = m_CameraController_Mouse = m_CameraController_ControllEnabled = nullptr;
  m_CameraController_UPDown = m_CameraController_Scroller = nullptr;
  asset_.reset();
}

std::vector<engine::InputAction*> CarController::GetEnumerator() const {
  return asset_ != nullptr ? asset_->actions() : std::vector<engine::InputAction*>{};
}

}  // namespace game
