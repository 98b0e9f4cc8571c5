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

void Slider::UpdateFill() {
  if (RectTransform* fill = fillRect.get()) fill->anchorMax.x = std::clamp(normalizedValue(), 0.0f, 1.0f);
}

}  // namespace engine
