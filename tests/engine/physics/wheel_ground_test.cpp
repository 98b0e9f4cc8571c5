// What the wheels stand on: a bumpy terrain at top speed, a landing after a jump, and a zombie
// underneath, which is never ground.
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <cmath>

#include "engine/core/random.h"
#include "engine/physics/capsule_collider.h"
#include "wheel_test_car.h"

namespace wheel_test {
namespace {

TEST(WheelGround, CarAtTopSpeedOverBumpsNeverFallsThroughTheTerrain) {
  WheelWorld w;
  // Bumps of random phase, 4 to 10 m long and up to 0.15 m high, over a 400 m strip.
  engine::Random random(1234);
  struct Wave {
    float length, amplitude, phase, slant;
  };
  std::vector<Wave> waves;
  for (int i = 0; i < 6; ++i)
    waves.push_back({random.Range(4.0f, 10.0f), random.Range(0.01f, 0.025f), random.Range(0.0f, 6.28f),
                     random.Range(-0.3f, 0.3f)});
  const glm::vec3 origin{-20.0f, 0.0f, -20.0f};
  engine::HeightfieldCollider* terrain = w.Terrain(origin, {40, 2, 440}, 257, [&](float x, float z) {
    float h = 1.0f;
    for (const Wave& wave : waves)
      h += wave.amplitude * std::sin(glm::two_pi<float>() * (z + wave.slant * x) / wave.length + wave.phase);
    return h;
  });
  const float topSpeed = 150.0f / 3.6f;
  TestCar car = BuildCar({.position = {0, 1.0f + kRideHeight + 0.2f, 0}});
  car.body->SetVelocity({0, 0, topSpeed});
  for (engine::WheelCollider* wheel : car.wheels) wheel->motorTorque = 0.0f;
  float lowest = 1e9f;
  w.Run(8.0, [&] {
    // Keep it near top speed, as a player holding the throttle would.
    car.Drive(car.body->velocity().z < topSpeed ? 1200.0f : 0.0f);
    const glm::vec3 p = car.body->transform().position();
    const float ground = origin.y + terrain->SampleHeight(p.x - origin.x, p.z - origin.z);
    lowest = std::min(lowest, p.y - ground);
  });
  const glm::vec3 end = car.body->transform().position();
  EXPECT_GT(lowest, kBoxHalfHeight) << "the body box went into the terrain";
  EXPECT_GT(end.z, 280.0f);
  EXPECT_GT(car.body->transform().up().y, 0.95f);
  EXPECT_GT(car.speed(), 120.0f / 3.6f);
  std::printf("top speed run: lowest body clearance %.3f m, %.1f m covered\n", lowest - kBoxHalfHeight, end.z);
}

TEST(WheelGround, FourMetreJumpLandsOnTheWheels) {
  WheelWorld w;
  w.Ground({0, -0.5f, 0}, {100, 1, 200});
  // Wheels 4 m above the ground, moving at 15 m/s as off a ramp.
  TestCar car = BuildCar({.position = {0, kRideHeight + 4.0f, -40.0f}});
  car.body->SetVelocity({0, 0, 15.0f});
  float lowest = 1e9f;
  float highestAfterLanding = -1e9f;
  bool landed = false;
  w.Run(4.0, [&] {
    const float y = car.body->transform().position().y;
    lowest = std::min(lowest, y);
    if (car.groundedWheels() > 0) landed = true;
    if (landed && lowest < kRideHeight) highestAfterLanding = std::max(highestAfterLanding, y);
  });
  EXPECT_GT(lowest, kBoxHalfHeight) << "the body box hit the ground";
  EXPECT_LT(highestAfterLanding, kRideHeight + 0.3f) << "it bounced";
  EXPECT_EQ(car.groundedWheels(), 4);
  EXPECT_GT(car.body->transform().up().y, 0.99f);
  EXPECT_NEAR(car.body->transform().position().y, kRideHeight, 0.05f);
  std::printf("jump: lowest body clearance %.3f m\n", lowest - kBoxHalfHeight);
}

TEST(WheelGround, ZombieUnderAWheelIsGroundOnlyWhenTheMaskAllowsIt) {
  const struct {
    int groundMask;
    bool standsOnZombie;
  } cases[] = {{-1, true}, {~(1 << kZombieLayer), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.standsOnZombie ? "mask with the zombie layer" : "mask without the zombie layer");
    WheelWorld w;
    engine::GameObject* ground = w.Ground({0, -0.5f, 0}, {40, 1, 40});
    // A zombie lying across the track of the front left wheel, low enough to pass under the body.
    engine::GameObject* zombie = engine::GameObject::Create("Zombie");
    zombie->SetLayer(kZombieLayer);
    zombie->transform().SetPosition({-0.8f, 0.15f, 1.35f});
    auto* capsule = zombie->AddComponent<engine::CapsuleCollider>();
    capsule->radius = 0.15f;
    capsule->height = 0.8f;
    capsule->direction = 0;
    // Dropped from a little height with the brakes on, so a wheel that stands on the zombie stays
    // on it instead of rolling off its round side.
    TestCar car = BuildCar({.position = {0, kRideHeight + 0.3f, 0}, .groundMask = c.groundMask});
    car.Brake(3000.0f);
    w.Run(3.0);
    engine::WheelHit hit;
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    const engine::Collider* expected = c.standsOnZombie ? static_cast<engine::Collider*>(capsule)
                                                        : ground->GetComponent<engine::Collider>();
    EXPECT_EQ(hit.collider, expected) << (hit.collider ? hit.collider->name() : "none");
    const float roll = -car.body->transform().right().y;  // > 0: the left side is up
    if (c.standsOnZombie) {
      EXPECT_GT(roll, 0.02f) << "a zombie in the mask should lift the wheel";
    } else {
      EXPECT_NEAR(roll, 0.0f, 0.002f);
      EXPECT_NEAR(car.wheels[0]->compression(), car.wheels[1]->compression(), 0.005f);
    }
  }
}

}  // namespace
}  // namespace wheel_test
