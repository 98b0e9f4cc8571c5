/*
 * Translates between the text of a binding path and its parsed form. Parse cuts the text into a
 * device and a control and leaves the control's name to that device's own lookup; ToString builds
 * the text again from the parsed fields.
 */
#include "engine/input/control_path.h"

#include <cctype>

#include "engine/input/keyboard_device.h"

namespace engine {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::optional<ControlPath> ControlPath::Parse(std::string_view path) {
  if (path.empty() || path.front() != '<') return std::nullopt;
  const std::size_t close = path.find('>');
  // In "<Mouse>/delta" close is 6, so the device is characters 1 to 5 and the control starts at 8.
  // The size test must come before path[close + 1], or a path ending in '>' would be read past its
  // end.
  if (close == std::string_view::npos || close + 1 >= path.size() || path[close + 1] != '/') return std::nullopt;
  const std::string_view device = path.substr(1, close - 1);
  const std::string_view control = path.substr(close + 2);
  ControlPath result;
  if (SameName(device, "Keyboard")) {
    result.device = Device::kKeyboard;
    result.key = KeyboardDevice::KeyIndex(control);
    if (result.key < 0) return std::nullopt;
    return result;
  }
  if (SameName(device, "Mouse")) {
    const std::optional<MouseDevice::Control> mouse = MouseDevice::ControlOf(control);
    if (!mouse) return std::nullopt;
    result.device = Device::kMouse;
    result.mouse = *mouse;
    return result;
  }
  if (SameName(device, "Gamepad")) {
    const std::optional<GamepadDevice::Control> pad = GamepadDevice::ControlOf(control);
    if (!pad) return std::nullopt;
    result.device = Device::kGamepad;
    result.pad = *pad;
    return result;
  }
  return std::nullopt;
}

std::string ControlPath::ToString() const {
  if (device == Device::kKeyboard) return "<Keyboard>/" + std::string(KeyboardDevice::KeyName(key));
  if (device == Device::kGamepad) return "<Gamepad>/" + std::string(GamepadDevice::NameOf(pad));
  // Indexed by the numeric value of the mouse control, so the names must stand in the order of
  // MouseDevice::Control.
  static const char* const kNames[] = {"delta",       "delta/x",      "delta/y",       "scroll",
                                       "scroll/x",    "scroll/y",     "leftButton",    "rightButton",
                                       "middleButton", "forwardButton", "backButton"};
  return std::string("<Mouse>/") + kNames[static_cast<int>(mouse)];
}

}  // namespace engine
