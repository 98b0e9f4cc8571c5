// The wheel as a spinning body: rpm is a magnitude, the angular velocity and the contact speed carry
// the direction, and a brake brings the spin to rest without ever turning it round.
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "wheel_test_car.h"

namespace wheel_test {
namespace {

float RpmOf(float omega) { return std::fabs(omega) * 60.0f / glm::two_pi<float>(); }

TEST(WheelSpin, RpmStaysAMagnitudeWhileTheCarReverses) {
  WheelWorld w;
  w.Ground({0, -0.5f, 0}, {400, 1, 400});
  TestCar car = BuildCar();
  w.Run(1.0);
  const struct {
    float rearTorque;
    double seconds;
    float sign;  // of the angular velocity and forward speed at the end
  } phases[] = {{600.0f, 3.0, 1.0f}, {-900.0f, 5.0, -1.0f}, {900.0f, 6.0, 1.0f}};
  for (const auto& phase : phases) {
    car.Drive(phase.rearTorque);
    w.Run(phase.seconds, [&] {
      for (const engine::WheelCollider* wheel : car.wheels) {
        ASSERT_GE(wheel->rpm(), 0.0f);
        ASSERT_NEAR(wheel->rpm(), RpmOf(wheel->angularVelocity()), 1e-3f);
      }
    });
    for (const engine::WheelCollider* wheel : car.wheels) {
      SCOPED_TRACE(wheel->name() + " after torque " + std::to_string(phase.rearTorque));
      EXPECT_GT(wheel->angularVelocity() * phase.sign, 5.0f);
      EXPECT_GT(wheel->forwardSpeed() * phase.sign, 2.0f);
      EXPECT_GT(wheel->rpm(), 40.0f);
    }
    // A rolling wheel spins with the ground: its contact speed matches the rim speed.
    const engine::WheelCollider& front = *car.wheels[0];
    EXPECT_NEAR(front.angularVelocity() * front.radius, front.forwardSpeed(), 0.05f * std::fabs(front.forwardSpeed()));
  }
}

TEST(WheelSpin, BrakeStopsTheSpinAtZeroAndNeverReversesIt) {
  const struct {
    float spinUpTorque;
    float motorWhileBraking;
    float brake;
  } cases[] = {{400.0f, 0.0f, 1500.0f}, {-400.0f, 0.0f, 1500.0f}, {400.0f, 300.0f, 1500.0f}, {-400.0f, -300.0f, 1500.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.spinUpTorque) + " then " + std::to_string(c.motorWhileBraking) + " against " +
                 std::to_string(c.brake));
    WheelWorld w;
    // In the air, so only drive and brake act on the wheel.
    TestCar car = BuildCar({.position = {0, 50, 0}});
    car.body->useGravity = false;
    engine::WheelCollider& wheel = *car.wheels[2];
    wheel.motorTorque = c.spinUpTorque;
    w.Run(0.5);
    const float sign = c.spinUpTorque > 0 ? 1.0f : -1.0f;
    ASSERT_GT(wheel.angularVelocity() * sign, 50.0f);
    wheel.motorTorque = c.motorWhileBraking;
    wheel.brakeTorque = c.brake;
    float last = wheel.angularVelocity() * sign;
    w.Run(2.0, [&] {
      const float now = wheel.angularVelocity() * sign;
      ASSERT_GE(now, 0.0f) << "the brake turned the spin round";
      ASSERT_LE(now, last) << "a held brake only slows";
      last = now;
    });
    EXPECT_EQ(wheel.angularVelocity(), 0.0f);
    EXPECT_EQ(wheel.rpm(), 0.0f);
  }
}

TEST(WheelSpin, VisualWheelShowsTravelSteerAndSpin) {
  WheelWorld w;
  w.Ground({0, -0.5f, 0}, {400, 1, 400});
  TestCar car = BuildCar();
  car.Steer(20.0f);
  car.Drive(400.0f);
  w.Run(2.0);
  for (const engine::WheelCollider* wheel : car.wheels) {
    SCOPED_TRACE(wheel->name());
    const engine::Transform& mount = wheel->transform();
    const engine::Transform& visual = *mount.GetChild(0);
    const glm::vec3 up = car.body->transform().up();
    // The hub hangs below the mount by the travel left, and the tyre touches the ground.
    const float travel = wheel->suspensionDistance - wheel->compression();
    EXPECT_NEAR(glm::distance(visual.position(), mount.position() - up * travel), 0.0f, 1e-4f);
    EXPECT_NEAR(visual.position().y - wheel->radius, 0.0f, 0.02f);
    // Steer turns the wheel about the car's up axis; spin turns it about its axle, so the axle
    // (local X) shows the steer alone.
    const float steer = wheel->steerAngle;
    const glm::vec3 axle = visual.rotation() * glm::vec3(1, 0, 0);
    const glm::vec3 expectedAxle = mount.rotation() * glm::angleAxis(glm::radians(steer), glm::vec3(0, 1, 0)) * glm::vec3(1, 0, 0);
    EXPECT_GT(glm::dot(axle, expectedAxle), 0.9999f);
    glm::vec3 position;
    glm::quat rotation;
    wheel->GetWorldPose(position, rotation);
    EXPECT_NEAR(glm::distance(position, visual.position()), 0.0f, 1e-4f);
    EXPECT_GT(std::fabs(glm::dot(rotation, visual.rotation())), 0.9999f);
  }
  // The spin moves on while the car rolls (two frames: at 50 steps per second a 1/60 s frame may
  // hold no step).
  const glm::quat before = car.wheels[2]->transform().GetChild(0)->rotation();
  w.Run(2.0 / 60.0);
  EXPECT_LT(std::fabs(glm::dot(before, car.wheels[2]->transform().GetChild(0)->rotation())), 0.99999f);
}

}  // namespace
}  // namespace wheel_test
