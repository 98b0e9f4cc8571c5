// Toggle: an on/off switch; clicking flips it and value-changed fires with the new state. In a
// toggle group, switching one on switches the others off (the quality and language choices).
// A controller's d-pad can focus it (its target graphic then takes the focused colour) and A
// flips it as a click would.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/reflect/event.h"
#include "engine/ui/focusable.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class ToggleGroup;

class Toggle : public Behaviour, public PointerHandler, public Focusable {
 public:
  Ref<ToggleGroup> group;
  /// Shown while on (a check mark); hidden while off.
  Ref<Graphic> graphic;
  bool interactable = true;
  Event<bool> onValueChanged;
  /// Tinted with focusedColor while the controller's focus is on the toggle, normalColor
  /// otherwise; without one the focus is not shown.
  Ref<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color focusedColor{1.0f, 0.78f, 0.25f, 1};

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(const PointerEvent&) override;

  bool AcceptsFocus() const override;
  void SetFocused(bool focused) override;
  bool focused() const { return focused_; }
  /// Flips it, as a click.
  void Submit() override;

 protected:
  void OnEnable() override;

 private:
  void Show();
  void Tint();
  bool isOn_ = false;
  bool focused_ = false;
};

}  // namespace engine
