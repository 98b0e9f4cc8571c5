#include "engine/input/on_screen_controls.h"

#include "engine/input/control_path.h"

namespace engine {
namespace {

// The either-side keys are read from their two sides and cannot be held themselves. A button
// bound to one ("<Keyboard>/shift", as the turbo is) holds its left side, which the either-side
// control reads as held, like a player pressing the left Shift.
std::string_view HoldableKey(std::string_view name) {
  if (name == "shift") return "leftShift";
  if (name == "ctrl") return "leftCtrl";
  if (name == "alt") return "leftAlt";
  if (name == "meta") return "leftMeta";
  return name;
}

}  // namespace

bool OnScreenControls::Send(std::string_view path, float value) {
  const std::optional<ControlPath> control = ControlPath::Parse(path);
  // On-screen buttons stand in for keys and mouse buttons; a controller is a device of its own.
  if (!control || control->device == ControlPath::Device::kGamepad) return false;
  const bool held = value >= 0.5f;
  if (control->device == ControlPath::Device::kKeyboard)
    return keyboard_.SetKey(HoldableKey(KeyboardDevice::KeyName(control->key)), held);
  switch (control->mouse) {
    case MouseDevice::Control::kDelta:
    case MouseDevice::Control::kDeltaX: mouse_.AddDelta({value, 0.0f}); break;
    case MouseDevice::Control::kDeltaY: mouse_.AddDelta({0.0f, value}); break;
    case MouseDevice::Control::kScroll:
    case MouseDevice::Control::kScrollY: mouse_.AddScroll(value); break;
    case MouseDevice::Control::kScrollX: mouse_.AddScroll(glm::vec2(value, 0.0f)); break;
    default: mouse_.SetButton(control->mouse, held); break;
  }
  return true;
}

void OnScreenControls::ReleaseAll() {
  keyboard_.ReleaseAll();
  mouse_.Reset();
}

}  // namespace engine
