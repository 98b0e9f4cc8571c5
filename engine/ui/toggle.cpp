/*
 * Holds an on/off state and mirrors it in whether the check graphic is enabled. Click and Submit
 * both go through SetIsOn, which changes the state and the picture, then tells the group, then the
 * listeners. The isOn property is set through SetIsOnWithoutNotify, which tells neither.
 */
#include "engine/ui/toggle.h"

#include "engine/core/game_object.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/toggle_group.h"

namespace engine {

VORNHAUL_COMPONENT(Toggle, Behaviour) {
  VORNHAUL_FIELD(group);
  VORNHAUL_FIELD(graphic);
  VORNHAUL_FIELD(interactable);
  type.Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify);
  VORNHAUL_FIELD(onValueChanged);
  VORNHAUL_FIELD(targetGraphic);
  VORNHAUL_FIELD(normalColor);
  VORNHAUL_FIELD(focusedColor);
  VORNHAUL_METHOD(SetIsOn);
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  if (!on && group && !group->allowSwitchOff) return;  // the group keeps one on
  isOn_ = on;
  Show();
  // The group calls SetIsOn(false) on the others, so their listeners hear off before this toggle's
  // hear on.
  if (on && group) group->NotifyOn(*this);
  onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  // Before attachment only the value is stored; OnEnable shows it later.
  if (attached()) Show();
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (interactable) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Show();
  Tint();
}

bool Toggle::AcceptsFocus() const { return enabled() && interactable && gameObject().activeInHierarchy(); }

void Toggle::SetFocused(bool focused) {
  focused_ = focused;
  if (attached()) Tint();
}

void Toggle::Submit() {
  if (interactable) SetIsOn(!isOn_);
}

void Toggle::Tint() {
  if (Graphic* g = targetGraphic.get()) g->color = focused_ ? focusedColor : normalColor;
}

void Toggle::Show() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

}  // namespace engine
