// An overturned car on the real Car1 template, on flat ground in a headless world: left on its
// roof and still, it is set back on its wheels after its few seconds and drives on; a car
// that is only briefly overturned, still rolling, or whose run is not driving is left as it lies.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <utility>

#include "car_drive_fixture.h"
#include "engine/physics/wheel_collider.h"
#include "game/vehicle/car_righting.h"

using vehicle_test::DriveBench;

namespace {

float UpY(DriveBench& bench) { return (bench.car().transform().rotation() * glm::vec3(0, 1, 0)).y; }

// Lays the car down turned `degrees` about its length (180: on its roof, 90: on its side) and
// heading `yaw` degrees, just above the ground, still.
void LayDown(DriveBench& bench, float degrees, float yaw) {
  const glm::quat heading = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
  const glm::quat roll = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
  bench.car().transform().SetPositionAndRotation({0, 1.6f, 0}, heading * roll);
  bench.body().SetVelocity(glm::vec3(0.0f));
  bench.body().SetAngularVelocity(glm::vec3(0.0f));
}

}  // namespace

TEST(CarRighting, ACarLeftOnItsRoofIsSetBackOnItsWheelsAndDrivesOn) {
  // Flat on its roof, and rolled past it; a car dropped on its side falls back onto its wheels.
  for (const auto& [degrees, yaw] : {std::pair{180.0f, 40.0f}, std::pair{155.0f, -120.0f}}) {
    SCOPED_TRACE(degrees);
    DriveBench bench;
    auto* righting = bench.car().GetComponent<game::CarRighting>();
    ASSERT_NE(righting, nullptr) << "every car carries it";
    bench.Seconds(1.0);
    LayDown(bench, degrees, yaw);
    bench.Seconds(2.0);
    EXPECT_LT(UpY(bench), 0.5f) << "still lying there before its time";
    EXPECT_EQ(righting->rightings(), 0);
    bench.Seconds(3.0);
    EXPECT_EQ(righting->rightings(), 1);
    EXPECT_GT(UpY(bench), 0.95f);
    // Facing where it pointed, and back on all four wheels.
    const glm::vec3 ahead = bench.car().transform().forward();
    EXPECT_NEAR(glm::degrees(std::atan2(ahead.x, ahead.z)), yaw, 8.0f) << "it may have slewed a little as it fell";
    bench.Seconds(1.0);
    for (engine::WheelCollider* w : bench.control().allWheelControllers) EXPECT_TRUE(w->isGrounded()) << w->name();
    bench.Key("w", true);
    bench.Seconds(2.0);
    EXPECT_GT(bench.Speed(), 5.0f);
  }
}

TEST(CarRighting, ABriefTumbleARollingCarAndACarNotDrivingAreLeftAlone) {
  {  // Overturned for less than its time, then knocked upright by the world: the count starts over.
    DriveBench bench;
    bench.Seconds(1.0);
    LayDown(bench, 180.0f, 0.0f);
    bench.Seconds(2.0);
    auto* righting = bench.car().GetComponent<game::CarRighting>();
    EXPECT_GT(righting->overturnedFor(), 1.5f);
    bench.car().transform().SetPositionAndRotation({0, 1.0f, 0}, glm::quat(1, 0, 0, 0));
    bench.Seconds(0.5);
    EXPECT_EQ(righting->overturnedFor(), 0.0f);
    EXPECT_EQ(righting->rightings(), 0);
  }
  {  // Sliding along on its roof: not still, so not yet.
    DriveBench bench;
    bench.Seconds(1.0);
    LayDown(bench, 180.0f, 0.0f);
    bench.Seconds(0.3);
    auto* righting = bench.car().GetComponent<game::CarRighting>();
    for (int i = 0; i < 100; ++i) {
      bench.body().SetVelocity({0, 0, 6.0f});
      bench.Steps(1);
    }
    EXPECT_EQ(righting->rightings(), 0);
    EXPECT_LT(UpY(bench), 0.5f);
  }
  {  // The garage's car, which never drives, stays as it lies.
    DriveBench bench(false);
    bench.Seconds(1.0);
    LayDown(bench, 180.0f, 0.0f);
    bench.Seconds(6.0);
    EXPECT_EQ(bench.car().GetComponent<game::CarRighting>()->rightings(), 0);
    EXPECT_LT(UpY(bench), 0.5f);
  }
}
