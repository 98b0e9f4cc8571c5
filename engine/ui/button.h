// Button: a pressable element. While not interactable its target graphic is tinted with the
// disabled colour and it ignores pointers. Click fires on release over the button; pointer down
// and up fire at once, which on-screen pedals and the fire button use to hold a control.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/reflect/event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class Button : public Behaviour, public PointerHandler {
 public:
  Ref<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.5f, 0.5f, 0.5f, 0.5f};
  Event<> onClick;
  Event<> onPointerDown;
  Event<> onPointerUp;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  bool isPressed() const { return pressed_ > 0; }

  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnPointerClick(const PointerEvent&) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Tint();
  bool interactable_ = true;
  int pressed_ = 0;
};

}  // namespace engine
