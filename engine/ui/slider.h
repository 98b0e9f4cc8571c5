// Slider: a value between minValue and maxValue set by dragging along its width (or from code),
// always kept within the range; the fill rectangle's right anchor follows it. Value-changed fires
// with the new value whenever it changes, as the settings' volume sliders need.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/reflect/event.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Slider : public Behaviour, public PointerHandler {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  bool interactable = true;
  Ref<RectTransform> fillRect;
  Event<float> onValueChanged;

  float value() const { return value_; }
  /// Clamped into the range (and rounded with wholeNumbers); fires value-changed if it changed.
  void SetValue(float value);
  /// Sets it without notifying, as a settings panel does when it shows the saved value.
  void SetValueWithoutNotify(float value);
  float normalizedValue() const;

  void OnPointerDown(const PointerEvent& e) override { Drag(e); }
  void OnPointerDrag(const PointerEvent& e) override { Drag(e); }

 protected:
  void OnEnable() override { UpdateFill(); }

 private:
  float Clamp(float v) const;
  void Drag(const PointerEvent& e);
  void UpdateFill();
  float value_ = 0.0f;
};

}  // namespace engine
