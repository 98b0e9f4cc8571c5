// Toggle: an on/off switch; clicking flips it and value-changed fires with the new state. In a
// toggle group, switching one on switches the others off (the quality and language choices).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/reflect/event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class ToggleGroup;

class Toggle : public Behaviour, public PointerHandler {
 public:
  Ref<ToggleGroup> group;
  /// Shown while on (a check mark); hidden while off.
  Ref<Graphic> graphic;
  bool interactable = true;
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(const PointerEvent&) override;

 protected:
  void OnEnable() override;

 private:
  void Show();
  bool isOn_ = false;
};

}  // namespace engine
