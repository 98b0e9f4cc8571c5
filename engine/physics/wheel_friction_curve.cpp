#include "engine/physics/wheel_friction_curve.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/type_registry.h"
#include "engine/reflect/value_types.h"

namespace engine {

VORNHAUL_STRUCT(WheelFrictionCurve) {
  VORNHAUL_FIELD(extremumSlip);
  VORNHAUL_FIELD(extremumValue);
  VORNHAUL_FIELD(asymptoteSlip);
  VORNHAUL_FIELD(asymptoteValue);
  VORNHAUL_FIELD(stiffness);
  VORNHAUL_FIELD(forceCoefficient);
  VORNHAUL_FIELD(slipCoefficient);
}

float WheelFrictionCurve::Evaluate(float slip) const {
  const float s = std::fabs(slip) * std::max(slipCoefficient, 0.0f);
  const float peakSlip = std::max(extremumSlip, 1e-4f);
  float value;
  if (s < peakSlip) {
    // 1.5 t - 0.5 t^3: steepest at zero slip (the tyre's cornering stiffness) and flat at the peak,
    // so the force has no kink where the tyre starts to slide.
    const float t = s / peakSlip;
    value = extremumValue * (1.5f * t - 0.5f * t * t * t);
  } else if (s < asymptoteSlip && asymptoteSlip > peakSlip) {
    const float t = (s - peakSlip) / (asymptoteSlip - peakSlip);
    const float smooth = t * t * (3.0f - 2.0f * t);
    value = extremumValue + (asymptoteValue - extremumValue) * smooth;
  } else {
    value = asymptoteValue;
  }
  const float scaled = value * stiffness * forceCoefficient;
  return slip < 0.0f ? -scaled : scaled;
}

float WheelFrictionCurve::PeakValue() const {
  return std::max(extremumValue, asymptoteValue) * std::max(stiffness * forceCoefficient, 0.0f);
}

}  // namespace engine
