#include "engine/ui/button.h"

#include "engine/reflect/type_registry.h"

namespace engine {

VORNHAUL_COMPONENT(Button, Behaviour) {
  VORNHAUL_FIELD(targetGraphic);
  VORNHAUL_FIELD(normalColor);
  VORNHAUL_FIELD(pressedColor);
  VORNHAUL_FIELD(disabledColor);
  VORNHAUL_FIELD(focusedColor);
  type.Property("interactable", &Button::interactable, &Button::SetInteractable);
  VORNHAUL_FIELD(onClick);
  VORNHAUL_FIELD(onPointerDown);
  VORNHAUL_FIELD(onPointerUp);
}

void Button::SetInteractable(bool interactable) {
  interactable_ = interactable;
  if (!interactable_) pressed_ = 0;
  if (attached()) Tint();
}

void Button::OnEnable() { Tint(); }

void Button::OnDisable() { pressed_ = 0; }

void Button::SetFocused(bool focused) {
  focused_ = focused;
  if (attached()) Tint();
}

void Button::Tint() {
  Graphic* g = targetGraphic.get();
  if (g == nullptr) return;
  g->color = !interactable_ ? disabledColor : pressed_ > 0 ? pressedColor : focused_ ? focusedColor : normalColor;
}

void Button::OnPointerDown(const PointerEvent&) {
  if (!interactable_) return;
  ++pressed_;
  Tint();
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
