#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/reflect/type_registry.h"

namespace engine {

VORNHAUL_COMPONENT(Slider, Behaviour) {
  VORNHAUL_FIELD(minValue);
  VORNHAUL_FIELD(maxValue);
  VORNHAUL_FIELD(wholeNumbers);
  VORNHAUL_FIELD(interactable);
  VORNHAUL_FIELD(fillRect);
  type.Property("value", &Slider::value, &Slider::SetValueWithoutNotify);
  VORNHAUL_FIELD(onValueChanged);
  VORNHAUL_FIELD(targetGraphic);
  VORNHAUL_FIELD(normalColor);
  VORNHAUL_FIELD(focusedColor);
  VORNHAUL_METHOD(SetValue);
}

float Slider::Clamp(float v) const {
  const float low = std::min(minValue, maxValue);
  const float high = std::max(minValue, maxValue);
  if (std::isnan(v)) v = low;
  v = std::clamp(v, low, high);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float value) {
  const float clamped = Clamp(value);
  if (clamped == value_) return;
  value_ = clamped;
  UpdateFill();
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) {
  value_ = Clamp(value);
  if (attached()) UpdateFill();
}

float Slider::normalizedValue() const {
  const float span = maxValue - minValue;
  return span != 0.0f ? (value_ - minValue) / span : 0.0f;
}

void Slider::Drag(const PointerEvent& e) {
  if (!interactable) return;
  const RectTransform* rt = GetComponent<RectTransform>();
  if (rt == nullptr) return;
  const UiRect rect = rt->WorldRect();
  if (rect.size().x <= 0.0f) return;
  const float t = std::clamp((e.position.x - rect.min.x) / rect.size().x, 0.0f, 1.0f);
  SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnEnable() {
  UpdateFill();
  Tint();
}

bool Slider::AcceptsFocus() const { return enabled() && interactable && gameObject().activeInHierarchy(); }

void Slider::SetFocused(bool focused) {
  focused_ = focused;
  if (attached()) Tint();
}

void Slider::Tint() {
  if (Graphic* g = targetGraphic.get()) g->color = focused_ ? focusedColor : normalColor;
}

bool Slider::Step(const glm::vec2& direction) {
  // Only the push along the slider is its own; up and down belong to the focus.
  if (direction.x == 0.0f || std::abs(direction.y) > std::abs(direction.x)) return false;
  if (!interactable) return true;
  const float span = maxValue - minValue;
  if (span == 0.0f) return true;
  float step = span / float(kSteps);
  if (wholeNumbers) step = std::copysign(std::max(1.0f, std::round(std::abs(step))), span);
  // Marks counted from minValue; a small slack so a value a rounding away from a mark counts as on it.
  const float at = (value_ - minValue) / step;
  const float slack = 1e-3f;
  const float mark = direction.x > 0.0f ? std::floor(at + slack) + 1.0f : std::ceil(at - slack) - 1.0f;
  const float marks = std::abs(span / step);
  // The last mark is the range's end exactly, not a sum of steps that falls short of it.
  SetValue(mark >= marks - slack ? maxValue : mark <= slack ? minValue : minValue + mark * step);
  return true;
}

void Slider::UpdateFill() {
  if (RectTransform* fill = fillRect.get()) fill->anchorMax.x = std::clamp(normalizedValue(), 0.0f, 1.0f);
}

}  // namespace engine
