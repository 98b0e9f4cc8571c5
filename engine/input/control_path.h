// ControlPath: a binding path such as "<Keyboard>/w", "<Mouse>/delta", "<Mouse>/scroll/y" or
// "<Gamepad>/rightTrigger", read
// once into the device kind and the control, so that a frame's update never looks at text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/input/gamepad_device.h"
#include "engine/input/mouse_device.h"

namespace engine {

struct ControlPath {
  enum class Device { kKeyboard, kMouse, kGamepad };

  Device device = Device::kKeyboard;
  int key = -1;                                          // for the keyboard: KeyboardDevice::KeyIndex
  MouseDevice::Control mouse = MouseDevice::Control::kDelta;  // for the mouse
  GamepadDevice::Control pad = GamepadDevice::Control::kButtonSouth;  // for the gamepad

  /// Empty for anything that is not a device we have or a control it has.
  static std::optional<ControlPath> Parse(std::string_view path);
  bool IsVector() const {
    return (device == Device::kMouse && MouseDevice::IsVector(mouse)) ||
           (device == Device::kGamepad && GamepadDevice::IsVector(pad));
  }
  /// Buttons and keys combine over devices by the highest value; movement and scroll add up.
  bool IsButton() const {
    if (device == Device::kGamepad) return GamepadDevice::IsButton(pad);
    return device == Device::kKeyboard || MouseDevice::IsButton(mouse);
  }
  std::string ToString() const;
};

}  // namespace engine
