// Slider: a value between minValue and maxValue set by dragging along its width (or from code),
// always kept within the range; the fill rectangle's right anchor follows it. Value-changed fires
// with the new value whenever it changes, as the settings' volume sliders need. A controller's
// d-pad can focus it (its target graphic, the knob, then takes the focused colour): left and
// right step it by a tenth of its range (a whole number of at least 1 with wholeNumbers), up and
// down move the focus on.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/reflect/event.h"
#include "engine/ui/focusable.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Slider : public Behaviour, public PointerHandler, public Focusable {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  bool interactable = true;
  Ref<RectTransform> fillRect;
  Event<float> onValueChanged;
  /// Tinted with focusedColor while the controller's focus is on the slider, normalColor
  /// otherwise; without one the focus is not shown.
  Ref<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color focusedColor{1.0f, 0.78f, 0.25f, 1};
  /// The parts of the range one d-pad push moves it.
  static constexpr int kSteps = 10;

  float value() const { return value_; }
  /// Clamped into the range (and rounded with wholeNumbers); fires value-changed if it changed.
  void SetValue(float value);
  /// Sets it without notifying, as a settings panel does when it shows the saved value.
  void SetValueWithoutNotify(float value);
  float normalizedValue() const;

  void OnPointerDown(const PointerEvent& e) override { Drag(e); }
  void OnPointerDrag(const PointerEvent& e) override { Drag(e); }

  bool AcceptsFocus() const override;
  void SetFocused(bool focused) override;
  bool focused() const { return focused_; }
  /// A does nothing to a slider.
  void Submit() override {}
  /// Left and right step the value toward minValue's or maxValue's end, onto the next mark of
  /// kSteps across the range (a value dragged between marks goes to the nearer one that way).
  bool Step(const glm::vec2& direction) override;

 protected:
  void OnEnable() override;

 private:
  void Tint();
  bool focused_ = false;
  float Clamp(float v) const;
  void Drag(const PointerEvent& e);
  void UpdateFill();
  float value_ = 0.0f;
};

}  // namespace engine
