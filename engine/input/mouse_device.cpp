/*
 * Maps control names to mouse controls and serves their values for the frame. Movement and scroll
 * gather in pending totals that BeginFrame publishes, so every read within a frame sees the same
 * amount. Buttons skip that step and read as they were last set.
 */
#include "engine/input/mouse_device.h"

#include <cctype>
#include <string>

namespace engine {
namespace {

struct Named {
  const char* name;
  MouseDevice::Control control;
};
constexpr Named kControls[] = {
    {"delta", MouseDevice::Control::kDelta},         {"delta/x", MouseDevice::Control::kDeltaX},
    {"delta/y", MouseDevice::Control::kDeltaY},      {"scroll", MouseDevice::Control::kScroll},
    {"scroll/x", MouseDevice::Control::kScrollX},    {"scroll/y", MouseDevice::Control::kScrollY},
    {"leftButton", MouseDevice::Control::kLeftButton}, {"rightButton", MouseDevice::Control::kRightButton},
    {"middleButton", MouseDevice::Control::kMiddleButton}, {"forwardButton", MouseDevice::Control::kForwardButton},
    {"backButton", MouseDevice::Control::kBackButton},
};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Turns a button into its index in the button array, counted from the left button. The button
// enumerators must therefore stay together with kLeftButton first, and callers must pass only
// buttons.
std::size_t ButtonSlot(MouseDevice::Control button) {
  return static_cast<std::size_t>(button) - static_cast<std::size_t>(MouseDevice::Control::kLeftButton);
}

}  // namespace

// Both sides are lowered, so "LEFTBUTTON" matches. An unknown name gives no value.
std::optional<MouseDevice::Control> MouseDevice::ControlOf(std::string_view name) {
  const std::string wanted = Lower(name);
  for (const Named& named : kControls)
    if (Lower(named.name) == wanted) return named.control;
  return std::nullopt;
}

bool MouseDevice::SetButton(std::string_view buttonName, bool down) {
  const std::optional<Control> control = ControlOf(buttonName);
  // Known names such as "scroll" are refused too, since they have no slot in the button array.
  if (!control || !IsButton(*control)) return false;
  SetButton(*control, down);
  return true;
}

void MouseDevice::SetButton(Control button, bool down) {
  if (IsButton(button)) buttons_[ButtonSlot(button)] = down;
}

void MouseDevice::BeginFrame() {
  // The totals must be copied before they are zeroed. Without the reset, movement would be counted
  // again in the next frame.
  delta_ = pendingDelta_;
  scroll_ = pendingScroll_;
  pendingDelta_ = glm::vec2(0.0f);
  pendingScroll_ = glm::vec2(0.0f);
}

// A single-number control always answers in x, even for a vertical axis: with a delta of (3, 5),
// kDeltaY gives (5, 0).
glm::vec2 MouseDevice::Read(Control control) const {
  switch (control) {
    case Control::kDelta: return delta_;
    case Control::kDeltaX: return {delta_.x, 0.0f};
    case Control::kDeltaY: return {delta_.y, 0.0f};
    case Control::kScroll: return scroll_;
    case Control::kScrollX: return {scroll_.x, 0.0f};
    case Control::kScrollY: return {scroll_.y, 0.0f};
    default: return {buttons_[ButtonSlot(control)] ? 1.0f : 0.0f, 0.0f};
  }
}

// Assigning a fresh device clears the buttons, this frame's movement and the pending totals
// together.
void MouseDevice::Reset() { *this = MouseDevice(); }

}  // namespace engine
