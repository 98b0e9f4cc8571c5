// The wheels under drive: the squat coefficient decides which way the body pitches, and a drive
// gives the same result at every step rate the game may run at.
#include <gtest/gtest.h>

#include "wheel_test_car.h"

namespace wheel_test {
namespace {

constexpr float kFullTorque = 2000.0f;

TEST(WheelDrive, SquatCoefficientSetsWhichWayFullTorquePitchesTheBody) {
  const struct {
    float squat;
    float pitchSign;  // of the nose's rise; 0: no pitch
  } cases[] = {{1.0f, 1.0f}, {0.0f, 0.0f}, {-1.0f, -1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE("squat " + std::to_string(c.squat));
    WheelWorld w;
    w.Ground({0, -0.5f, 0}, {40, 1, 400});
    TestCar car = BuildCar({.squat = c.squat});
    w.Run(1.0);
    car.Drive(kFullTorque);
    float nose = 0.0f;
    w.Run(0.6, [&] { nose = car.body->transform().forward().y; });
    if (c.pitchSign == 0.0f) {
      EXPECT_NEAR(nose, 0.0f, 0.003f);
    } else {
      EXPECT_GT(nose * c.pitchSign, 0.004f);
    }
    std::printf("squat %+.0f: nose rise %.4f\n", c.squat, nose);
  }
}

struct DriveResult {
  glm::vec3 position;
  float speed;
  float heading;  // yaw, radians
};

DriveResult DriveAt(float stepsPerSecond) {
  WheelWorld w(stepsPerSecond);
  w.Ground({0, -0.5f, 0}, {400, 1, 400});
  TestCar car = BuildCar();
  w.Run(1.0);
  // Hard launch with wheelspin, then a steady right-hand curve, then braking to a stop.
  car.Drive(1500.0f);
  w.Run(3.0);
  car.Drive(300.0f);
  car.Steer(3.0f);
  w.Run(3.0);
  car.Drive(0.0f);
  car.Steer(0.0f);
  car.Brake(800.0f);
  w.Run(1.0);
  const glm::vec3 f = car.body->transform().forward();
  return {car.body->transform().position(), car.speed(), std::atan2(f.x, f.z)};
}

TEST(WheelDrive, SameDriveEndsAlikeAt30And50And60StepsPerSecond) {
  const DriveResult reference = DriveAt(50.0f);
  const float distance = glm::length(reference.position);
  ASSERT_GT(distance, 40.0f);
  ASSERT_GT(reference.heading, 0.3f) << "the curve turned right";
  for (float stepsPerSecond : {30.0f, 60.0f}) {
    SCOPED_TRACE(std::to_string(int(stepsPerSecond)) + " steps per second");
    const DriveResult r = DriveAt(stepsPerSecond);
    const float apart = glm::length(r.position - reference.position);
    // Within 1 % of the distance driven, 0.2 m/s and 1° of heading (measured: 0.3 % at 30 steps
    // per second, 0.03 % at 60).
    EXPECT_LT(apart, 0.01f * distance);
    EXPECT_NEAR(r.speed, reference.speed, 0.2f);
    EXPECT_NEAR(r.heading, reference.heading, glm::radians(1.0f));
    std::printf("%d vs 50 steps/s: %.3f m apart after %.1f m (%.2f %%), speed %.3f vs %.3f m/s, heading %.2f vs %.2f deg\n",
                int(stepsPerSecond), apart, distance, 100.0f * apart / distance, r.speed, reference.speed,
                glm::degrees(r.heading), glm::degrees(reference.heading));
  }
}

}  // namespace
}  // namespace wheel_test
