// CameraController: the free-flying camera of the test scenes. The right mouse button switches it
// on and off; while on, the mouse turns it, W, S, A, D fly it, Space and left Ctrl lift and lower
// it, and the wheel changes its speed. It reads its own copy of the control actions, so the car
// below it keeps driving on the same keys.
#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class VirtualCamera;
}  // namespace engine

namespace game {

class CarController;

class CameraController : public engine::Behaviour {
 public:
  std::unique_ptr<CarController> inputs;
  /// Last "Camera" value: x sideways (A -, D +), y forward (S -, W +).
  glm::vec2 WASD{0.0f};
  /// Last "Mouse" value: the mouse's movement.
  glm::vec2 rotate{0.0f};
  /// Degrees of turn per unit of mouse movement per physics step.
  float mouseSpeed = 1.0f;
  /// Metres per physics step at full input; the wheel changes it, unclamped, so far enough down
  /// it turns negative and every move runs backwards.
  float movieSpeed = 0.1f;

  CameraController();
  ~CameraController() override;
  CameraController(const CameraController& other);

  /// Whether the free camera flies now; it starts off.
  bool controlEnabled() const { return enabled_; }
  float upDown() const { return upDown_; }
  /// Accumulated pitch (x) and yaw (y), degrees.
  glm::vec2 tempRotation() const { return tempRotation_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  void ToggleControl();
  /// Hides and locks the cursor while flying, shows and frees it otherwise; the view cuts to the
  /// rig on this object while flying and back to the level's own camera when not.
  void ApplyControl(bool flying);

  // Not Behaviour's enabled flag: the camera listens to its keys while switched off.
  bool enabled_ = false;
  float upDown_ = 0.0f;
  glm::vec2 tempRotation_{0.0f};
  engine::Ref<engine::VirtualCamera> rig_;
};

}  // namespace game
