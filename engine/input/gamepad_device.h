// GamepadDevice: the one game controller that plays, as the actions see it: its buttons (held 1 or
// 0) and its sticks and triggers (-1..1 and 0..1). The platform layer feeds it from whichever
// controller plays and releases everything when that controller goes away, so nothing stays held.
// Resting sticks read 0 inside a dead zone: a worn stick must not steer a parked car.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

namespace engine {

class GamepadDevice {
 public:
  // Buttons first, in the platform's order, then the axes; the vector controls (a whole stick or
  // the d-pad) last. Paths name them "<Gamepad>/buttonSouth", "<Gamepad>/leftStick/x", ...
  enum class Control {
    kButtonSouth, kButtonEast, kButtonWest, kButtonNorth, kSelect, kGuide, kStart, kLeftStickPress,
    kRightStickPress, kLeftShoulder, kRightShoulder, kDpadUp, kDpadDown, kDpadLeft, kDpadRight,
    kLeftStickX, kLeftStickY, kRightStickX, kRightStickY, kLeftTrigger, kRightTrigger,
    kLeftStick, kRightStick, kDpad,
  };
  static constexpr int kButtonCount = static_cast<int>(Control::kDpadRight) + 1;
  static constexpr int kAxisCount = static_cast<int>(Control::kRightTrigger) - kButtonCount + 1;
  /// Stick deflections below this read 0, and the rest is stretched back over 0..1.
  static constexpr float kStickDeadZone = 0.15f;

  /// The control of a path's control part ("buttonSouth", "leftStick/x", "dpad/up"); case-insensitive.
  static std::optional<Control> ControlOf(std::string_view name);
  static std::string_view NameOf(Control control);
  static bool IsButton(Control control) { return static_cast<int>(control) < kButtonCount; }
  static bool IsVector(Control control) { return control >= Control::kLeftStick; }

  void SetButton(Control button, bool down);
  /// Sticks -1..1 (y up), triggers 0..1; values outside are clamped.
  void SetAxis(Control axis, float value);
  /// Everything let go at once: the controller that played is gone.
  void ReleaseAll();
  /// The input system calls this at every frame start: a press let go before the frame began
  /// still counts for that frame, as on the keyboard.
  void BeginFrame();

  /// Buttons and axes into x; a stick or the d-pad as a vector (y up).
  glm::vec2 Read(Control control) const;
  bool IsDown(Control button) const { return Read(button).x > 0.0f; }

 private:
  float Axis(Control axis) const;
  std::array<bool, kButtonCount> down_{};
  std::array<bool, kButtonCount> pressed_{};
  std::array<bool, kButtonCount> tapped_{};
  std::array<float, kAxisCount> axes_{};
};

}  // namespace engine
