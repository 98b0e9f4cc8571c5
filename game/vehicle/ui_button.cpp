/*
 * Reduces the pointers on a HUD button to one held state and passes it on as 1 or 0 to a named
 * control. Pointer events only edit the list of fingers; Refresh then compares that list with
 * pressed_ and, on a change, sends the value and redraws the image. Changing the path and
 * disabling the button go through the same state.
 */
#include "game/vehicle/ui_button.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/rect_transform.h"

namespace game {

using engine::Behaviour;

VORNHAUL_COMPONENT(UIButton, Behaviour) {
  VORNHAUL_FIELD(DownImage);
  VORNHAUL_FIELD(UpImage);
  VORNHAUL_FIELD(DownColor);
  type.Property("m_ControlPath", &UIButton::controlPathInternal, &UIButton::SetControlPathInternal);
}

void UIButton::SetControlPathInternal(const std::string& path) {
  if (path == m_ControlPath) return;
  // The release has to go out while m_ControlPath still names the old control; after the
  // assignment it would reach the new one.
  if (pressed_) SendToControl(0.0f);
  m_ControlPath = path;
  if (pressed_) SendToControl(1.0f);
}

void UIButton::Start() { buttonImage = GetComponent<engine::Image>(); }

void UIButton::OnPointerDown(const engine::PointerEvent& event) {
  // The event system only sends a press that landed on this button (or on a picture inside it).
  const auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.pointerId == event.pointerId; });
  if (it != fingers_.end()) it->over = true;
  else fingers_.push_back({event.pointerId, true});
  Refresh();
}

void UIButton::OnPointerDrag(const engine::PointerEvent& event) {
  const auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.pointerId == event.pointerId; });
  // Fingers that never pressed this button, or were forgotten in OnDisable, cannot press it by
  // sliding over it.
  if (it == fingers_.end()) return;
  it->over = IsOver(event);
  Refresh();
}

void UIButton::OnPointerUp(const engine::PointerEvent& event) {
  const std::size_t before = fingers_.size();
  std::erase_if(fingers_, [&](const Finger& f) { return f.pointerId == event.pointerId; });
  // A finger let go while the button was disabled is already forgotten: nothing to send.
  if (fingers_.size() != before) Refresh();
}

void UIButton::OnDisable() {
  fingers_.clear();
  Refresh();
}

bool UIButton::IsOver(const engine::PointerEvent& event) const {
  const engine::RectTransform* rect = GetComponent<engine::RectTransform>();
  // Without a rectangle to leave, a finger counts as over until it is lifted.
  return rect == nullptr || rect->WorldRect().Contains(event.position);
}

void UIButton::Refresh() {
  const bool held = std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.over; });
  // With two fingers down, one sliding off leaves held true, so nothing is sent until the second
  // goes too.
  if (held == pressed_) return;
  pressed_ = held;
  SendToControl(held ? 1.0f : 0.0f);
  Show(held);
}

void UIButton::SendToControl(float value) const {
  engine::InputSystem* input = engine::InputSystem::Get();
  if (input == nullptr) return;  // the scene tool: no input step, nothing to press
  // Only a press reports an unknown path, so one tap logs one error rather than two.
  if (!input->onScreen().Send(m_ControlPath, value) && value > 0.0f)
    engine::Log::Error("on-screen button '{}': '{}' is no control the input system has", name(), m_ControlPath);
}

void UIButton::Show(bool down) {
  engine::Image* image = buttonImage.get();
  if (image == nullptr) return;
  if (DownImage) image->sprite = down ? DownImage : UpImage;
  else image->color = down ? DownColor : engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

}  // namespace game
