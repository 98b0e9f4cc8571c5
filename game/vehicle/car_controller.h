// CarController: the game's control actions (content/input/CarController.json) as one object per
// user. The car's driving model, each weapon and the free camera make their own when their object
// is created, so each has its own copy of the asset with its own enabled maps and notifications.
// A copy made by Open also reads the game controller: the same-named actions of the "Car" map of
// content/input/Gamepad.json add their bindings (sticks, triggers, buttons) to the car's. The pad
// has an action asset of its own rather than a layer that turns its controls into the car's keys:
// a key is on or off, and the stick's and triggers' travel would be lost; as data beside the car's
// asset its bindings keep their own composites and processors, the car's file stays exactly as it
// is, and the menu actions (d-pad, A, Start) live in the same file as a map of their own.
//
//   inputs = *game::CarController::Open();
//   inputs->Car().Turbo()->AddPerformed([this](const engine::InputAction& a) { Turbo(a.ReadFloat()); });
//   inputs->Car().Enable();                       // OnEnable; Disable() in OnDisable
//   const float steer = inputs->Car().Stering()->ReadFloat();
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_action.h"
#include "engine/input/input_action_asset.h"
#include "engine/input/input_action_map.h"
#include "engine/reflect/load_result.h"
#include "game/vehicle/camera_controller_actions.h"
#include "game/vehicle/car_actions.h"

namespace game {

class CarController {
 public:
  /// Where the game's asset lives under content/, and how errors name it.
  static constexpr const char* kAssetPath = "input/CarController";
  static constexpr const char* kAssetFile = "input/CarController.json";
  /// The game controller's bindings, an asset of their own (see InputActionAsset::AddBindingsOf).
  static constexpr const char* kGamepadAssetName = "Gamepad";
  static constexpr const char* kGamepadAssetFile = "input/Gamepad.json";

  /// A fresh copy of the game's asset from the open content (engine::AssetRegistry::Get()) with the
  /// game controller's bindings added, or the error when there is no open content, a file is
  /// broken, or a map or action this class names is missing.
  static engine::LoadResult<std::unique_ptr<CarController>> Open();
  /// A copy parsed from JSON text the program carries; `shownName` is how errors name it.
  static engine::LoadResult<std::unique_ptr<CarController>> Parse(const std::string& json,
                                                                 const std::string& shownName = kAssetFile);
  ~CarController();
  CarController(const CarController&) = delete;
  CarController& operator=(const CarController&) = delete;

  /// This wrapper's own parsed asset; null after Dispose.
  engine::InputActionAsset* asset() const { return asset_.get(); }
  /// Destroys the asset: its actions stop reading and notifying, and the views return null.
  void Dispose();
  /// Every action of the asset, maps in order; empty after Dispose.
  std::vector<engine::InputAction*> GetEnumerator() const;

  CarActions Car() { return CarActions(*this); }
  CameraControllerActions CameraController() { return CameraControllerActions(*this); }

 private:
  friend class CarActions;
  friend class CameraControllerActions;

  explicit CarController(std::unique_ptr<engine::InputActionAsset> asset);
  static engine::LoadResult<std::unique_ptr<CarController>> Wrap(std::unique_ptr<engine::InputActionAsset> asset,
                                                                const std::string& shownName);

  std::unique_ptr<engine::InputActionAsset> asset_;
  // Pointers into asset_, found once so that a physics step reads an action without a lookup.
  engine::InputActionMap* m_Car = nullptr;
  engine::InputAction* m_Car_Stering = nullptr;
  engine::InputAction* m_Car_Drive = nullptr;
  engine::InputAction* m_Car_Break = nullptr;
  engine::InputAction* m_Car_Turbo = nullptr;
  engine::InputAction* m_Car_Fire = nullptr;
  engine::InputActionMap* m_CameraController = nullptr;
  engine::InputAction* m_CameraController_Camera = nullptr;
  engine::InputAction* m_CameraController_Mouse = nullptr;
  engine::InputAction* m_CameraController_ControllEnabled = nullptr;
  engine::InputAction* m_CameraController_UPDown = nullptr;
  engine::InputAction* m_CameraController_Scroller = nullptr;
};

}  // namespace game
