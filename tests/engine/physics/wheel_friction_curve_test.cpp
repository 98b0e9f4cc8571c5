// The tyre curve: odd in the slip, peaking at the extremum, settling on the asymptote, and scaled by
// its coefficients as the scene data expects.
#include <gtest/gtest.h>

#include "engine/physics/wheel_friction_curve.h"

namespace {

TEST(WheelFrictionCurve, RisesToTheExtremumAndSettlesOnTheAsymptote) {
  engine::WheelFrictionCurve curve{0.2f, 1.0f, 0.8f, 0.6f, 1.0f, 1.0f, 1.0f};
  const struct {
    float slip, stiffness, forceCoefficient, slipCoefficient, expected;
  } cases[] = {
      {0.0f, 1, 1, 1, 0.0f},      {0.2f, 1, 1, 1, 1.0f},     {-0.2f, 1, 1, 1, -1.0f},  {0.8f, 1, 1, 1, 0.6f},
      {5.0f, 1, 1, 1, 0.6f},      {-5.0f, 1, 1, 1, -0.6f},   {0.1f, 1, 1, 1, 0.6875f}, {0.2f, 0.5f, 1, 1, 0.5f},
      {0.2f, 1, 1.5f, 1, 1.5f},   {0.1f, 1, 1, 2.0f, 1.0f},  {0.5f, 1, 1, 1, 0.8f},
  };
  for (const auto& c : cases) {
    curve.stiffness = c.stiffness;
    curve.forceCoefficient = c.forceCoefficient;
    curve.slipCoefficient = c.slipCoefficient;
    EXPECT_NEAR(curve.Evaluate(c.slip), c.expected, 1e-5f) << "slip " << c.slip;
  }
  // Nothing between zero and the asymptote exceeds the peak.
  curve = {0.2f, 1.0f, 0.8f, 0.6f, 1.0f, 1.0f, 1.0f};
  for (float s = 0.0f; s < 2.0f; s += 0.01f) EXPECT_LE(curve.Evaluate(s), curve.PeakValue() + 1e-6f);
}

}  // namespace
