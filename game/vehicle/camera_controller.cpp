#include "game/vehicle/camera_controller.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/cursor.h"
#include "engine/input/input_action.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/virtual_camera.h"
#include "game/vehicle/car_controller.h"

namespace game {

VORNHAUL_COMPONENT(CameraController, engine::Behaviour) {
  VORNHAUL_FIELD(WASD);
  VORNHAUL_FIELD(rotate);
  VORNHAUL_FIELD(mouseSpeed);
  VORNHAUL_FIELD(movieSpeed);
}

CameraController::CameraController() = default;
CameraController::~CameraController() = default;

// A copy starts switched off with its own controls, made again when it wakes.
CameraController::CameraController(const CameraController& other)
    : engine::Behaviour(other),
      WASD(other.WASD),
      rotate(other.rotate),
      mouseSpeed(other.mouseSpeed),
      movieSpeed(other.movieSpeed) {}

void CameraController::Awake() {
  rig_ = GetComponent<engine::VirtualCamera>();
  // Until the player switches it on the view belongs to the scene's own camera.
  if (engine::VirtualCamera* rig = rig_.get()) rig->SetEnabled(false);
  engine::LoadResult<std::unique_ptr<CarController>> opened = CarController::Open();
  if (!opened) {
    ReportBrokenContent(std::string("the free camera's controls do not load: ") + opened.error().what());
    return;
  }
  inputs = std::move(*opened);
  CameraControllerActions actions = inputs->CameraController();
  actions.Camera()->AddPerformed([this](const engine::InputAction& a) { WASD = a.ReadVector(); });
  actions.Mouse()->AddPerformed([this](const engine::InputAction& a) { rotate = a.ReadVector(); });
  actions.ControllEnabled()->AddPerformed([this](const engine::InputAction&) { ToggleControl(); });
  actions.UPDown()->AddPerformed([this](const engine::InputAction& a) { upDown_ = a.ReadFloat(); });
  actions.Scroller()->AddPerformed([this](const engine::InputAction& a) { movieSpeed += a.ReadFloat(); });
}

void CameraController::OnEnable() {
  if (inputs) inputs->CameraController().Enable();
  if (enabled_) ApplyControl(true);
}

// Without its map the right button can no longer switch it off, so a camera that goes while
// flying (its scene unloading) hands the cursor back rather than leave the next screen without one.
void CameraController::OnDisable() {
  if (inputs) inputs->CameraController().Disable();
  if (enabled_) ApplyControl(false);
}

void CameraController::ToggleControl() {
  enabled_ = !enabled_;
  ApplyControl(enabled_);
}

void CameraController::ApplyControl(bool flying) {
  engine::Cursor::SetVisible(!flying);
  engine::Cursor::SetLockState(flying ? engine::CursorLockMode::kLocked : engine::CursorLockMode::kNone);
  if (engine::VirtualCamera* rig = rig_.get()) rig->SetEnabled(flying);
}

// Switched off, the stored inputs keep changing but the camera holds still; switched on again it
// resumes from the rotation accumulated so far.
void CameraController::FixedUpdate() {
  if (!enabled_) return;
  tempRotation_.x -= rotate.y * mouseSpeed;
  tempRotation_.y += rotate.x * mouseSpeed;
  engine::Transform& t = transform();
  t.SetEulerAngles({tempRotation_.x, tempRotation_.y, 0.0f});
  t.Translate(t.forward() * (WASD.y * movieSpeed));
  t.Translate(t.right() * (WASD.x * movieSpeed));
  t.Translate(t.up() * (upDown_ * movieSpeed));
}

}  // namespace game
