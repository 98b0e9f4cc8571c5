#include "game/vehicle/car_controller.h"

#include <utility>

#include "engine/reflect/asset_registry.h"
#include "engine/reflect/load_error.h"

namespace game {

engine::LoadResult<std::unique_ptr<CarController>> CarController::Open() {
  const engine::AssetRegistry* registry = engine::AssetRegistry::Get();
  if (registry == nullptr)
    return engine::LoadError(kAssetFile, "", "", "no content is open to read the control actions from");
  // A fresh copy for each wrapper: a level makes them for the car, its weapon and the free camera.
  auto copy = engine::InputActionAsset::CopyOf(registry->content(), "CarController");
  if (!copy) return copy.error();
  // The controller's bindings live in an asset of their own, so the keyboard, mouse and on-screen
  // bindings stay exactly as the car's asset has them; its "Car" map joins this copy's.
  auto pad = engine::InputActionAsset::CopyOf(registry->content(), kGamepadAssetName);
  if (!pad) return pad.error();
  std::string error;
  if (!(*copy)->AddBindingsOf(**pad, error)) return engine::LoadError(kGamepadAssetFile, "", "", error);
  return Wrap(std::move(*copy), kAssetFile);
}

engine::LoadResult<std::unique_ptr<CarController>> CarController::Parse(const std::string& json,
                                                                        const std::string& shownName) {
  auto asset = engine::InputActionAsset::Parse(json, shownName);
  if (!asset) return asset.error();
  return Wrap(std::move(*asset), shownName);
}

CarController::CarController(std::unique_ptr<engine::InputActionAsset> asset) : asset_(std::move(asset)) {}

engine::LoadResult<std::unique_ptr<CarController>> CarController::Wrap(std::unique_ptr<engine::InputActionAsset> asset,
                                                                       const std::string& shownName) {
  std::unique_ptr<CarController> wrapper(new CarController(std::move(asset)));
  const engine::InputActionAsset& a = *wrapper->asset_;
  std::string missing;
  auto map = [&](const char* name) {
    engine::InputActionMap* found = a.FindMap(name);
    if (found == nullptr && missing.empty())
      missing = std::string("the control actions need the map '") + name + "', which the asset '" + a.name() +
                "' does not have";
    return found;
  };
  auto action = [&](engine::InputActionMap* in, const char* name) -> engine::InputAction* {
    if (in == nullptr) return nullptr;
    engine::InputAction* found = in->FindAction(name);
    if (found == nullptr && missing.empty()) missing = "the map '" + in->name() + "' has no action '" + name + "'";
    return found;
  };
  // Every name is looked up here, once: a renamed action in the asset stops the level from
  // starting with a clear message instead of leaving a car that silently ignores a key.
  CarController& w = *wrapper;
  w.m_Car = map("Car");
  w.m_Car_Stering = action(w.m_Car, "Stering");
  w.m_Car_Drive = action(w.m_Car, "Drive");
  w.m_Car_Break = action(w.m_Car, "Break");
  w.m_Car_Turbo = action(w.m_Car, "Turbo");
  w.m_Car_Fire = action(w.m_Car, "Fire");
  w.m_CameraController = map("CameraController");
  w.m_CameraController_Camera = action(w.m_CameraController, "Camera");
  w.m_CameraController_Mouse = action(w.m_CameraController, "Mouse");
  w.m_CameraController_ControllEnabled = action(w.m_CameraController, "ControllEnabled");
  w.m_CameraController_UPDown = action(w.m_CameraController, "UPDown");
  w.m_CameraController_Scroller = action(w.m_CameraController, "Scroller");
  if (!missing.empty()) return engine::LoadError(shownName, "", "", missing);
  return wrapper;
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
