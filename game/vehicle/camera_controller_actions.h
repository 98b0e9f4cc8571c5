// CameraControllerActions: the "CameraController" map of one CarController (move, look, the
// right-button switch, up and down, the wheel's speed change), as the free camera reads it. A small
// value made by CarController::CameraController(); it holds only the wrapper.
#pragma once

namespace engine {
class InputAction;
class InputActionMap;
}  // namespace engine

namespace game {

class CarController;

class CameraControllerActions {
 public:
  explicit CameraControllerActions(CarController& wrapper) : m_Wrapper(&wrapper) {}

  /// The actions of the wrapper's own asset; null once it is disposed.
  engine::InputAction* Camera() const;
  engine::InputAction* Mouse() const;
  engine::InputAction* ControllEnabled() const;
  engine::InputAction* UPDown() const;
  engine::InputAction* Scroller() const;
  /// The "CameraController" map itself.
  engine::InputActionMap* Get() const;
  /// The whole map at once; nothing happens on a disposed wrapper.
  void Enable() const;
  void Disable() const;
  bool enabled() const;

 private:
  CarController* m_Wrapper;
};

}  // namespace game
