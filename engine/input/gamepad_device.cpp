/*
 * Keeps the raw state of one controller and shapes it when it is read. SetButton and SetAxis store
 * what arrives, BeginFrame moves the presses gathered since the last frame into tapped_, and Read
 * applies the dead zones. Storing raw axes lets a stick's x and y be judged together, whichever of
 * them arrived last.
 */
#include "engine/input/gamepad_device.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {
namespace {

// Must match the order of GamepadDevice::Control entry for entry: ControlOf casts the position
// found here to the enum, and NameOf indexes with the enum's value.
constexpr std::string_view kNames[] = {
    "buttonSouth", "buttonEast",   "buttonWest",  "buttonNorth", "select",      "guide",       "start",
    "leftStickPress", "rightStickPress", "leftShoulder", "rightShoulder", "dpad/up", "dpad/down", "dpad/left",
    "dpad/right",  "leftStick/x",  "leftStick/y", "rightStick/x", "rightStick/y", "leftTrigger", "rightTrigger",
    "leftStick",   "rightStick",   "dpad",
};

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::size_t Slot(GamepadDevice::Control control) { return static_cast<std::size_t>(control); }

// Axes follow the 15 buttons in the enum, so kLeftStickX (15) gets slot 0 and kRightTrigger (20)
// slot 5. A button or a whole stick has no slot in axes_.
std::size_t AxisSlot(GamepadDevice::Control control) {
  return static_cast<std::size_t>(control) - static_cast<std::size_t>(GamepadDevice::kButtonCount);
}

// A stick's two axes together: inside the dead zone nothing, beyond it the rest stretched over
// 0..1 in the same direction, so a full push still reads 1 and the smallest one starts near 0.
glm::vec2 Stick(float x, float y) {
  const glm::vec2 v(x, y);
  const float length = glm::length(v);
  if (length <= GamepadDevice::kStickDeadZone) return glm::vec2(0.0f);
  // A push of 0.575 gives (0.575 - 0.15) / 0.85 = 0.5. The cap matters in the corners, where (1,
  // 1) has length 1.414 and must still read as length 1.
  const float scaled = std::min(1.0f, (length - GamepadDevice::kStickDeadZone) / (1.0f - GamepadDevice::kStickDeadZone));
  return v * (scaled / length);
}

}  // namespace

std::optional<GamepadDevice::Control> GamepadDevice::ControlOf(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kNames); ++i)
    if (SameName(kNames[i], name)) return static_cast<Control>(i);
  return std::nullopt;
}

std::string_view GamepadDevice::NameOf(Control control) { return kNames[Slot(control)]; }

void GamepadDevice::SetButton(Control button, bool down) {
  if (!IsButton(button)) return;
  down_[Slot(button)] = down;
  // Letting go does not clear pressed_, so a press and release between two frames still reaches
  // BeginFrame.
  if (down) pressed_[Slot(button)] = true;
}

void GamepadDevice::SetAxis(Control axis, float value) {
  // These controls have no slot in axes_, and AxisSlot would give an index outside the array.
  if (IsButton(axis) || IsVector(axis)) return;
  const bool trigger = axis == Control::kLeftTrigger || axis == Control::kRightTrigger;
  axes_[AxisSlot(axis)] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

void GamepadDevice::ReleaseAll() {
  down_.fill(false);
  pressed_.fill(false);
  tapped_.fill(false);
  axes_.fill(0.0f);
}

void GamepadDevice::BeginFrame() {
  tapped_ = pressed_;
  pressed_.fill(false);
}

float GamepadDevice::Axis(Control axis) const { return axes_[AxisSlot(axis)]; }

glm::vec2 GamepadDevice::Read(Control control) const {
  if (IsButton(control)) return {down_[Slot(control)] || tapped_[Slot(control)] ? 1.0f : 0.0f, 0.0f};
  switch (control) {
    case Control::kLeftStick: return Stick(Axis(Control::kLeftStickX), Axis(Control::kLeftStickY));
    case Control::kRightStick: return Stick(Axis(Control::kRightStickX), Axis(Control::kRightStickY));
    // A single axis also goes through the whole stick's dead zone: x = 0.1 with y = 0.9 still
    // reads about 0.098, while x = 0.1 alone reads 0.
    case Control::kLeftStickX: return {Stick(Axis(Control::kLeftStickX), Axis(Control::kLeftStickY)).x, 0.0f};
    case Control::kLeftStickY: return {Stick(Axis(Control::kLeftStickX), Axis(Control::kLeftStickY)).y, 0.0f};
    case Control::kRightStickX: return {Stick(Axis(Control::kRightStickX), Axis(Control::kRightStickY)).x, 0.0f};
    case Control::kRightStickY: return {Stick(Axis(Control::kRightStickX), Axis(Control::kRightStickY)).y, 0.0f};
    case Control::kDpad: {
      // Goes back through the button branch of Read, so a quick tap on the d-pad counts in the
      // vector as well.
      const auto held = [this](Control c) { return Read(c).x; };
      glm::vec2 v(held(Control::kDpadRight) - held(Control::kDpadLeft), held(Control::kDpadUp) - held(Control::kDpadDown));
      const float length = glm::length(v);
      return length > 1.0f ? v / length : v;
    }
    default: {
      // Triggers rest a little above 0 on some pads; the smallest tenth is no throttle.
      const float v = Axis(control);
      // A trigger at 0.55 reads 0.5 and a full one still reads 1.
      return {v < 0.1f ? 0.0f : (v - 0.1f) / 0.9f, 0.0f};
    }
  }
}

}  // namespace engine
