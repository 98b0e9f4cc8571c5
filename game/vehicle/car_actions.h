// CarActions: the "Car" map of one CarController (steering, throttle, brake, turbo, fire), as the
// driving model and the weapons read it. A small value made by CarController::Car(); it holds only
// the wrapper, so it is as cheap to make every physics step as to keep.
#pragma once

namespace engine {
class InputAction;
class InputActionMap;
}  // namespace engine

namespace game {

class CarController;

class CarActions {
 public:
  explicit CarActions(CarController& wrapper) : m_Wrapper(&wrapper) {}

  /// The actions of the wrapper's own asset; null once it is disposed.
  engine::InputAction* Stering() const;
  engine::InputAction* Drive() const;
  engine::InputAction* Break() const;
  engine::InputAction* Turbo() const;
  engine::InputAction* Fire() const;
  /// The "Car" map itself.
  engine::InputActionMap* Get() const;
  /// The whole map at once; nothing happens on a disposed wrapper.
  void Enable() const;
  void Disable() const;
  bool enabled() const;

 private:
  CarController* m_Wrapper;
};

}  // namespace game
