// A braked car parked on a steep slope neither creeps nor jitters, whatever the step rate, and
// pulls away as soon as it is driven.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "wheel_test_car.h"

namespace wheel_test {
namespace {

TEST(WheelRest, BrakedCarOnASlopeNeitherCreepsNorJitters) {
  for (float stepsPerSecond : {50.0f, 30.0f, 60.0f}) {
    SCOPED_TRACE(std::to_string(int(stepsPerSecond)) + " steps per second");
    WheelWorld w(stepsPerSecond);
    // 20° about X: the slope falls towards +Z, and the car faces down it.
    const glm::quat slope = glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0));
    const glm::vec3 normal = slope * glm::vec3(0, 1, 0);
    w.Ground({0, 0, 0}, {40, 1, 80}, slope);
    TestCar car = BuildCar({.position = normal * (0.5f + kRideHeight + 0.02f), .rotation = slope});
    car.Brake(3000.0f);
    w.Run(3.0);  // settle, and past the rest delay
    ASSERT_EQ(car.groundedWheels(), 4);
    const glm::vec3 parked = car.body->transform().position();
    float noise = 0.0f;
    w.Run(10.0, [&] { noise = std::max(noise, car.speed()); });
    const float moved = glm::length(car.body->transform().position() - parked);
    EXPECT_LT(moved, 0.01f);
    EXPECT_LT(noise, 0.01f);
    std::printf("%d steps/s: moved %.5f m in 10 s, speed noise %.5f m/s\n", int(stepsPerSecond), moved, noise);
    // Rest ends with the first drive torque: the car pulls away at once.
    car.Brake(0.0f);
    car.Drive(800.0f);
    w.Run(1.0);
    EXPECT_GT(glm::length(car.body->transform().position() - parked), 1.0f);
  }
}

}  // namespace
}  // namespace wheel_test
