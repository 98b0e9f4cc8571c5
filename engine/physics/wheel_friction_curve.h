// WheelFrictionCurve: how much grip a tyre gives for how much it slips, in one direction (along the
// wheel or across it). WheelCollider reads one for each direction; the scene data tunes them per car
// and per surface through the two coefficients, where 1 is normal grip.
//
// The curve rises from (0, 0) to the extremum (peak grip), falls smoothly to the asymptote and stays
// there: a tyre that slides grips less than one at the edge of sliding, which is what lets a car
// drift and a locked wheel stop worse than a rolling one.
#pragma once

namespace engine {

struct WheelFrictionCurve {
  float extremumSlip = 0.2f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.75f;
  /// Multiplies the whole curve (a surface's grip).
  float stiffness = 1.0f;
  /// Multiplies the force for a given load; 1 is normal grip.
  float forceCoefficient = 1.0f;
  /// Multiplies the slip before the curve reads it: above 1 the tyre reaches its peak sooner.
  float slipCoefficient = 1.0f;

  /// Force per unit of load for a signed slip; odd in the slip, so the sign follows it.
  float Evaluate(float slip) const;
  /// The largest force per unit of load the curve can give (its peak, or its asymptote if higher).
  float PeakValue() const;
};

}  // namespace engine
