// ControlPath: a binding path such as "<Keyboard>/w", "<Mouse>/delta" or "<Mouse>/scroll/y", read
// once into the device kind and the control, so that a frame's update never looks at text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/input/mouse_device.h"

namespace engine {

struct ControlPath {
  enum class Device { kKeyboard, kMouse };

  Device device = Device::kKeyboard;
  int key = -1;                                          // for the keyboard: KeyboardDevice::KeyIndex
  MouseDevice::Control mouse = MouseDevice::Control::kDelta;  // for the mouse

  /// Empty for anything that is not a device we have or a control it has.
  static std::optional<ControlPath> Parse(std::string_view path);
  bool IsVector() const { return device == Device::kMouse && MouseDevice::IsVector(mouse); }
  /// Buttons and keys combine over devices by the highest value; movement and scroll add up.
  bool IsButton() const { return device == Device::kKeyboard || MouseDevice::IsButton(mouse); }
  std::string ToString() const;
};

}  // namespace engine
