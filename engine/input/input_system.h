// InputSystem: the input step of the frame. It owns the physical keyboard, mouse and gamepad that
// the platform layer feeds and the on-screen controls, and at each frame start updates every live
// action asset from them and sends the performed notifications. InputSystem::Get() is the
// newest one alive, or null (tools, or before the platform made it).
#pragma once

#include <glm/vec2.hpp>

#include <vector>

#include "engine/core/service.h"
#include "engine/core/subsystem.h"
#include "engine/input/control_path.h"
#include "engine/input/gamepad_device.h"
#include "engine/input/keyboard_device.h"
#include "engine/input/mouse_device.h"
#include "engine/input/on_screen_controls.h"

namespace engine {

class InputActionAsset;

class InputSystem : public Subsystem, public Service<InputSystem> {
 public:
  InputSystem();
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  KeyboardDevice& keyboard() { return keyboard_; }
  MouseDevice& mouse() { return mouse_; }
  /// The controller that plays (the first connected one); all zero while none is.
  GamepadDevice& gamepad() { return gamepad_; }
  const GamepadDevice& gamepad() const { return gamepad_; }
  OnScreenControls& onScreen() { return onScreen_; }

  /// A control as every device of its kind gives it together: held if held on any, movement summed.
  glm::vec2 Read(const ControlPath& path) const;

  /// Starts the frame of the mice, then updates every live action asset.
  void FrameStart() override;

 private:
  KeyboardDevice keyboard_;
  MouseDevice mouse_;
  GamepadDevice gamepad_;
  OnScreenControls onScreen_;
  // The assets alive as the frame began, kept so that each frame reuses the list's storage.
  std::vector<InputActionAsset*> frameAssets_;
  Scope installed_{*this};
};

}  // namespace engine
