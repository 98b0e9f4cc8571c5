/*
 * Counts the presses holding the button, tints the target graphic to match its state, and fires
 * the listeners. Submit runs down, up and click in that order, as a tap would.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/reflect/type_registry.h"

namespace engine {

VORNHAUL_COMPONENT(Button, Behaviour) {
  VORNHAUL_FIELD(targetGraphic);
  VORNHAUL_FIELD(normalColor);
  VORNHAUL_FIELD(pressedColor);
  VORNHAUL_FIELD(disabledColor);
  VORNHAUL_FIELD(focusedColor);
  VORNHAUL_FIELD(navigable);
  type.Property("interactable", &Button::interactable, &Button::SetInteractable);
  VORNHAUL_FIELD(onClick);
  VORNHAUL_FIELD(onPointerDown);
  VORNHAUL_FIELD(onPointerUp);
}

void Button::SetInteractable(bool interactable) {
  interactable_ = interactable;
  // Forgets held presses, so a release that arrives after the button is switched back on finds a
  // count of zero and is ignored.
  if (!interactable_) pressed_ = 0;
  if (attached()) Tint();
}

void Button::OnEnable() { Tint(); }

void Button::OnDisable() { pressed_ = 0; }

void Button::SetFocused(bool focused) {
  focused_ = focused;
  if (attached()) Tint();
}

bool Button::AcceptsFocus() const {
  if (!enabled() || !interactable_ || !gameObject().activeInHierarchy()) return false;
  // A button with nothing to run on a click does not take focus.
  return !onClick.persistentCalls().empty() || onClick.listenerCount() != 0;
}

void Button::Submit() {
  // Held by reference and looked up at each step: a step may close the panel, load a scene or
  // destroy the button, and the rest of the tap then goes nowhere.
  Ref<Component> keep(this);
  const PointerEvent event{-1, glm::vec2(0.0f)};
  OnPointerDown(event);
  if (keep.get() != nullptr) OnPointerUp(event);
  if (keep.get() != nullptr) OnPointerClick(event);
}

void Button::Tint() {
  Graphic* g = targetGraphic.get();
  if (g == nullptr) return;
  // Disabled wins over pressed, and pressed over focused.
  g->color = !interactable_ ? disabledColor : pressed_ > 0 ? pressedColor : focused_ ? focusedColor : normalColor;
}

void Button::OnPointerDown(const PointerEvent&) {
  if (!interactable_) return;
  // A count, not a flag: with two presses held, releasing one leaves the button pressed.
  ++pressed_;
  Tint();
  // Invoked last, since a listener may destroy the button.
  onPointerDown.Invoke();
}

void Button::OnPointerUp(const PointerEvent&) {
  if (!interactable_ || pressed_ == 0) return;
  --pressed_;
  Tint();
  onPointerUp.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) {
  if (interactable_) onClick.Invoke();
}

}  // namespace engine
