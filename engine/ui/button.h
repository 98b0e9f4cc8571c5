// Button: a pressable element. While not interactable its target graphic is tinted with the
// disabled colour and it ignores pointers. Click fires on release over the button; pointer down
// and up fire at once, which on-screen pedals and the fire button use to hold a control. The
// button that a controller's d-pad has focused (EventSystem::MoveFocus) is tinted with the
// focused colour, so the player sees what the A button will press.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/reflect/event.h"
#include "engine/ui/focusable.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class Button : public Behaviour, public PointerHandler, public Focusable {
 public:
  Ref<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.5f, 0.5f, 0.5f, 0.5f};
  Color focusedColor{1.0f, 0.78f, 0.25f, 1};
  Event<> onClick;
  Event<> onPointerDown;
  Event<> onPointerUp;
  /// False for a button that a controller works with a button of its own (the settings gear,
  /// which Start presses): the d-pad passes it by, because in a run the A that would press a
  /// focus left on it also fires.
  bool navigable = true;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  bool isPressed() const { return pressed_ > 0; }
  /// Set by the event system as the focus comes and goes.
  void SetFocused(bool focused) override;
  bool focused() const { return focused_; }
  /// Shown, enabled, interactable and with a click someone listens to (a pedal only holds a
  /// control while pressed, and is left to the pointer).
  bool AcceptsFocus() const override;
  bool Navigable() const override { return navigable; }
  /// Down, up and click, as a tap on it.
  void Submit() override;

  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnPointerClick(const PointerEvent&) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Tint();
  bool interactable_ = true;
  bool focused_ = false;
  int pressed_ = 0;
};

}  // namespace engine
