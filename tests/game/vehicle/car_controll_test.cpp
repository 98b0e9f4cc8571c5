// The driving model on the real Car1, in a headless world with counted physics steps: it stands
// on its wheels, drives and reverses up to its wheel speed, brakes as the player expects, steers,
// burns fuel, runs the turbo, turns slippery on a toxic patch, and in the garage only holds still.
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <cmath>

#include "car_drive_fixture.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/constant_force.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/rect_transform.h"
#include "game/vehicle/wheel_trails.h"

using vehicle_test::DriveBench;

namespace {

// The forward speed at which the wheels turn at `rpm`.
float SpeedAtRpm(const DriveBench& bench, float rpm, engine::WheelCollider& wheel) {
  (void)bench;
  return rpm / 60.0f * 2.0f * glm::pi<float>() * wheel.radius;
}

void RollForward(DriveBench& bench, double seconds) {
  bench.Key("w", true);
  bench.Seconds(seconds);
  bench.Key("w", false);
}

}  // namespace

TEST(CarDrive, StandsOnItsWheelsDrivesAndReversesUpToItsWheelSpeed) {
  DriveBench bench;
  bench.Seconds(1.0);
  game::CarControll& car = bench.control();
  ASSERT_EQ(car.wheelsF.size(), 2u);
  ASSERT_EQ(car.wheelsR.size(), 2u);
  for (engine::WheelCollider* w : car.allWheelControllers) EXPECT_TRUE(w->isGrounded()) << w->name();
  EXPECT_NEAR(bench.Speed(), 0.0f, 0.05f);

  // Quick off the line: past 30 km/h within two seconds, then held at the wheel speed.
  bench.Key("w", true);
  bench.Seconds(2.0);
  EXPECT_GT(bench.Speed(), 8.5f);
  bench.Seconds(4.0);
  const float top = SpeedAtRpm(bench, float(bench.stats().wheelSpeed), *car.wheelsR.front());
  EXPECT_NEAR(bench.Speed(), top, top * 0.08f);
  EXPECT_NEAR(car.tempRpm, float(bench.stats().wheelSpeed), 15.0f);
  EXPECT_NEAR(car.GetSpeed(), bench.Speed(), 0.3f);
  bench.Key("w", false);

  // Reverse: the same limit, since the wheel rpm is a magnitude.
  bench.Key("space", true);
  bench.Seconds(3.0);
  bench.Key("space", false);
  bench.Key("s", true);
  bench.Seconds(6.0);
  EXPECT_LT(bench.Speed(), -top * 0.9f);
  EXPECT_GT(bench.Speed(), -top * 1.08f);
  EXPECT_LT(car.GetSpeed(), 0.0f);
}

TEST(CarDrive, BrakesAsThePlayerExpects) {
  // Rolling forward at speed, one step of each input: which torque the rear wheels get.
  struct Case {
    const char* keys;
    float share;       // of wheelBreakTorque
    bool noseDips;     // every wheel's squat at -1
  } cases[] = {
      {"s", 1.0f, true},       // reverse asked while rolling forward: brake first
      {"", 0.25f, false},      // coasting
      {"space", 1.0f, true},   // the brake
      {"w", 0.0f, false},      // throttle alone
  };
  for (const Case& c : cases) {
    DriveBench bench;
    bench.Seconds(0.5);
    RollForward(bench, 2.0);
    ASSERT_GT(bench.control().wheelsF.front()->angularVelocity(), 3.0f);
    if (*c.keys) bench.Key(c.keys, true);
    bench.Steps(1);
    const float full = bench.stats().wheelBreakTorque;
    EXPECT_FLOAT_EQ(bench.control().brakeTorqueChosen(), full * c.share) << "'" << c.keys << "'";
    for (engine::WheelCollider* w : bench.control().wheelsR) EXPECT_FLOAT_EQ(w->brakeTorque, full * c.share) << c.keys;
    for (engine::WheelCollider* w : bench.control().allWheelControllers)
      EXPECT_EQ(w->squat == -1.0f, c.noseDips) << "'" << c.keys << "' " << w->name() << " squat " << w->squat;
    // The front wheels' brakes are never touched while driving.
    for (engine::WheelCollider* w : bench.control().wheelsF) EXPECT_EQ(w->brakeTorque, 0.0f) << c.keys;
  }
  // Forward asked while rolling backward brakes too; and holding S keeps braking until the
  // wheels slow to 3 rad/s, then reverses.
  DriveBench bench;
  bench.Seconds(0.5);
  bench.Key("s", true);
  bench.Seconds(2.5);
  bench.Key("s", false);
  ASSERT_LT(bench.control().wheelsF.front()->angularVelocity(), -3.0f);
  bench.Key("w", true);
  bench.Steps(1);
  EXPECT_FLOAT_EQ(bench.control().brakeTorqueChosen(), bench.stats().wheelBreakTorque);
  bench.Seconds(3.0);
  EXPECT_GT(bench.Speed(), 2.0f) << "braked, then drove off forward";
}

TEST(CarDrive, FuelBurnsOnlyUnderThrottleAndRunningDryStopsTheCar) {
  DriveBench bench;
  bench.Seconds(0.5);
  const float start = bench.stats().fuel;
  RollForward(bench, 1.0);  // 50 steps of throttle
  EXPECT_NEAR(bench.stats().fuel, start - 0.5f, 1e-3f);
  bench.Seconds(1.0);  // coasting burns nothing
  EXPECT_NEAR(bench.stats().fuel, start - 0.5f, 1e-3f);

  // Exactly 0 still drives; the step that starts below 0 ends driving.
  bench.stats().fuel = 0.0f;
  bench.Key("w", true);
  bench.Steps(1);
  EXPECT_TRUE(bench.control().driveEnabled);
  EXPECT_LT(bench.stats().fuel, 0.0f);
  bench.Steps(1);
  EXPECT_FALSE(bench.control().driveEnabled);
  bench.Steps(1);
  for (engine::WheelCollider* w : bench.control().allWheelControllers) EXPECT_EQ(w->brakeTorque, bench.stats().wheelBreakTorque);
  EXPECT_FALSE(bench.control().engineSound->enabled());
  const float fuel = bench.stats().fuel;
  bench.Seconds(1.0);
  EXPECT_EQ(bench.stats().fuel, fuel) << "nothing burns once stopped";
}

TEST(CarDrive, SteeringFollowsTheInputAndSnapsStraightWhenLetGo) {
  DriveBench bench;
  bench.Seconds(0.5);
  bench.Key("w", true);
  bench.Key("d", true);
  bench.Steps(1);
  game::CarControll& car = bench.control();
  const float first = car.wheelsF.front()->steerAngle;
  EXPECT_NEAR(first, bench.stats().steringSpeed * float(bench.stats().wheelSteringAngle), 1e-3f) << "a first step of the approach";
  bench.Seconds(1.0);
  for (engine::WheelCollider* w : car.wheelsF) EXPECT_NEAR(w->steerAngle, float(bench.stats().wheelSteringAngle), 0.5f);
  for (engine::WheelCollider* w : car.wheelsR) EXPECT_EQ(w->steerAngle, 0.0f);
  const glm::vec3 heading = bench.car().transform().forward();
  EXPECT_GT(heading.x, 0.2f) << "turned right";
  bench.Key("d", false);
  bench.Steps(1);
  for (engine::WheelCollider* w : car.wheelsF) EXPECT_EQ(w->steerAngle, 0.0f);
}

TEST(CarDrive, ATurboPushesWhileItLastsAndKeepsItsPlaceWhenLetGo) {
  DriveBench bench;
  engine::PlayerPrefs::SetInt("Car1Turbo", 1);  // the turbo fitted: its flames take part
  bench.stats().GetSaveParametrs();
  bench.Seconds(0.5);
  game::CarControll& car = bench.control();
  auto* force = bench.car().GetComponent<engine::ConstantForce>();
  ASSERT_FALSE(bench.stats().turboParticle.empty());
  const float time = bench.stats().turboTime;
  ASSERT_GT(time, 0.5f);

  bench.Key("leftShift", true);
  bench.Steps(1);
  // Full throttle without the drive key, flames lit.
  for (engine::WheelCollider* w : car.wheelsR) EXPECT_GT(w->motorTorque, 0.0f);
  for (const auto& flame : bench.stats().turboParticle) EXPECT_TRUE(flame->emitting && flame->isPlaying());
  // The first 0.1 s wait, then the push is on and 0.1 is spent.
  int waited = 0;
  while (force->relativeForce.z == 0.0f && waited < 20) {
    bench.Steps(1);
    ++waited;
  }
  EXPECT_GE(waited, 4);
  EXPECT_LE(waited, 6);
  EXPECT_FLOAT_EQ(force->relativeForce.z, float(bench.stats().turboSpeed));
  EXPECT_NEAR(bench.stats().turboTime, time - 0.1f, 1e-4f);
  bench.Steps(7);  // a second 0.1 spent, half-way into the third wait
  const float atRelease = bench.stats().turboTime;
  EXPECT_NEAR(atRelease, time - 0.2f, 1e-4f);
  bench.Key("leftShift", false);
  bench.Steps(1);
  EXPECT_EQ(force->relativeForce, glm::vec3(0.0f));
  for (const auto& flame : bench.stats().turboParticle) EXPECT_FALSE(flame->emitting);
  bench.Seconds(1.0);
  EXPECT_EQ(bench.stats().turboTime, atRelease) << "no time spent while let go";
  // Pressed again: the wait it was in has run out, so it pushes and spends at once.
  bench.Key("leftShift", true);
  bench.Steps(1);
  EXPECT_NEAR(bench.stats().turboTime, atRelease - 0.1f, 1e-4f);
  EXPECT_FLOAT_EQ(force->relativeForce.z, float(bench.stats().turboSpeed));

  // Past 1.3 × the wheel speed the push stops while the time runs on; below, it comes back.
  const int wheelSpeed = bench.stats().wheelSpeed;
  const float beforeFast = bench.stats().turboTime;
  bench.stats().wheelSpeed = int(car.tempRpm / 1.3f) - 20;
  bench.Steps(15);
  EXPECT_EQ(force->relativeForce, glm::vec3(0.0f));
  EXPECT_GT(beforeFast - bench.stats().turboTime, 0.15f);
  EXPECT_LT(beforeFast - bench.stats().turboTime, 0.35f);
  bench.stats().wheelSpeed = wheelSpeed * 3;
  bench.Steps(15);
  EXPECT_FLOAT_EQ(force->relativeForce.z, float(bench.stats().turboSpeed));
  bench.stats().wheelSpeed = wheelSpeed;

  // Used up: the push ends for good; a later press still means full throttle and flames, but
  // no push and no time spent.
  bench.Seconds(double(time) + 1.0);
  EXPECT_LE(bench.stats().turboTime, 0.0f);
  EXPECT_EQ(force->relativeForce, glm::vec3(0.0f));
  bench.Key("leftShift", false);
  bench.Key("space", true);
  bench.Seconds(5.0);
  bench.Key("space", false);
  bench.Key("leftShift", true);
  bench.Seconds(0.5);
  const float spent = bench.stats().turboTime;
  for (engine::WheelCollider* w : car.wheelsR) EXPECT_GT(w->motorTorque, 0.0f);
  for (const auto& flame : bench.stats().turboParticle) EXPECT_TRUE(flame->emitting);
  EXPECT_EQ(force->relativeForce, glm::vec3(0.0f));
  bench.Seconds(0.5);
  EXPECT_EQ(bench.stats().turboTime, spent);
}

TEST(CarDrive, ATurboAskedForBeforeTheCarHasStartedStillWorks) {
  // Held on the on-screen keyboard from the level's first frame: the car has started by the time
  // the key reaches it, so the turbo spends its time and pushes at once. Asked for by a call
  // before the car has its stats (as a wired button may): nothing to spend yet, but the turbo is
  // not lost. Either way a release and a new press work as ever.
  enum class Ask { KeyHeldFromFrameOne, CallBeforeStart };
  for (Ask ask : {Ask::KeyHeldFromFrameOne, Ask::CallBeforeStart}) {
    SCOPED_TRACE(ask == Ask::KeyHeldFromFrameOne ? "key held from frame one" : "call before start");
    DriveBench bench;
    auto* force = bench.car().GetComponent<engine::ConstantForce>();
    const float time = bench.stats().turboTime;
    ASSERT_GT(time, 1.0f);
    if (ask == Ask::KeyHeldFromFrameOne) {
      ASSERT_TRUE(bench.onScreen().Press("<Keyboard>/shift"));
    } else {
      bench.control().Turbo(1.0f);
    }
    bench.Seconds(0.5);
    EXPECT_GT(bench.Speed(), 1.0f) << "full throttle";
    if (ask == Ask::KeyHeldFromFrameOne) {
      EXPECT_LT(bench.stats().turboTime, time - 0.3f) << "turbo time spent from the start";
      EXPECT_FLOAT_EQ(force->relativeForce.z, float(bench.stats().turboSpeed));
    }

    if (ask == Ask::KeyHeldFromFrameOne) {
      ASSERT_TRUE(bench.onScreen().Release("<Keyboard>/shift"));
    } else {
      bench.control().Turbo(0.0f);
    }
    bench.Steps(1);
    EXPECT_EQ(force->relativeForce, glm::vec3(0.0f));
    const float atRelease = bench.stats().turboTime;
    bench.Seconds(0.5);
    EXPECT_EQ(bench.stats().turboTime, atRelease) << "nothing spent while let go";

    ASSERT_TRUE(bench.onScreen().Press("<Keyboard>/shift"));
    bench.Seconds(0.5);
    EXPECT_LT(bench.stats().turboTime, atRelease - 0.3f) << "a new press spends again";
    EXPECT_FLOAT_EQ(force->relativeForce.z, float(bench.stats().turboSpeed));
  }
}

TEST(CarDrive, ATurboWhoseStatsAreGoneEndsWithoutTouchingThem) {
  // The stats destroyed between two of the turbo's waits: the routine reads them through their
  // handle, finds nothing and ends; the push stops and later presses do nothing harmful.
  DriveBench bench;
  bench.Seconds(0.5);
  auto* force = bench.car().GetComponent<engine::ConstantForce>();
  bench.Key("leftShift", true);
  bench.Seconds(0.3);
  ASSERT_FLOAT_EQ(force->relativeForce.z, float(bench.stats().turboSpeed));
  engine::Object::Destroy(&bench.stats());
  bench.Seconds(0.5);
  EXPECT_EQ(force->relativeForce, glm::vec3(0.0f));
  bench.Key("leftShift", false);
  bench.Steps(1);
  bench.Key("leftShift", true);
  bench.Seconds(0.5);
  EXPECT_EQ(force->relativeForce, glm::vec3(0.0f));
}

// A toxic puddle and a patch of ice (a toxic-layer patch tagged "Ice") take the grip alike; the
// poison leaves green marks, the ice the dark marks of a slide.
TEST(CarDrive, AToxicPatchMakesTheWheelsSlipperyForEightSecondsFromTheLastEntry) {
  for (const bool ice : {false, true}) {
    SCOPED_TRACE(ice ? "ice" : "poison");
    DriveBench bench;
    bench.Seconds(0.5);
    game::CarControll& car = bench.control();
    // A patch on the road ahead: the car's trigger volume meets it.
    engine::GameObject* patch = engine::GameObject::Create("ToxicPatch");
    patch->SetLayer(19);
    if (ice) patch->SetTag("Ice");
    patch->transform().SetPosition({0, 0.3f, 14});
    auto* area = patch->AddComponent<engine::BoxCollider>();
    area->isTrigger = true;
    area->size = {10, 0.6f, 6};
    bench.Key("w", true);
    int steps = 0;
    while (!car.toxicPeriod() && steps < 300) {
      bench.Steps(1);
      ++steps;
    }
    ASSERT_TRUE(car.toxicPeriod()) << "never reached the patch";
    for (engine::WheelCollider* w : car.allWheelControllers) {
      EXPECT_FLOAT_EQ(w->forwardFriction.forceCoefficient, 0.2f);
      EXPECT_FLOAT_EQ(w->sidewaysFriction.slipCoefficient, 0.2f);
      auto* trails = w->GetComponent<game::WheelTrails>();
      EXPECT_EQ(trails->lineToxic->emitting, !ice);
      EXPECT_EQ(trails->lineBlack->emitting, ice);
    }
    if (ice) continue;
    bench.Key("w", false);
    // 5 s in, a second patch: the spell lasts 8 s from there.
    bench.Seconds(5.0);
    car.ActivateWheelsToxicLine(true);
    bench.Seconds(7.5);
    EXPECT_TRUE(car.toxicPeriod()) << "12.5 s after the first entry, 7.5 s after the second";
    bench.Seconds(1.0);
    EXPECT_FALSE(car.toxicPeriod());
    for (engine::WheelCollider* w : car.allWheelControllers) {
      EXPECT_FLOAT_EQ(w->forwardFriction.forceCoefficient, 1.0f);
      EXPECT_FLOAT_EQ(w->sidewaysFriction.slipCoefficient, 1.0f);
      EXPECT_FALSE(w->GetComponent<game::WheelTrails>()->lineToxic->emitting);
    }
  }
}

TEST(CarDrive, ACarDestroyedMidSpellAndMidTurboLeavesNothingBehind) {
  // The turbo between two waits and the slippery spell half-way: the car goes (it drowned, say),
  // and neither routine outlives it to reach its freed wheels or stats.
  DriveBench bench;
  bench.Seconds(0.5);
  const std::size_t before = bench.runtime().routines().liveCount();
  bench.Key("leftShift", true);
  bench.control().ActivateWheelsToxicLine(true);
  bench.Seconds(0.25);
  ASSERT_GT(bench.runtime().routines().liveCount(), before);
  engine::Object::Destroy(&bench.car());
  bench.Seconds(9.0);
  EXPECT_EQ(bench.runtime().routines().liveCount(), 0u) << "nothing but the car ran routines";
}

TEST(CarDrive, SlidingLeavesSkidMarksAndFlyingCountsAirTime) {
  DriveBench bench;
  bench.Seconds(0.5);
  RollForward(bench, 3.0);
  // Thrown sideways at speed: the tyres slide across the road.
  bench.body().SetVelocity(bench.body().velocity() + bench.car().transform().right() * 9.0f);
  bench.Steps(2);
  int marking = 0;
  for (engine::WheelCollider* w : bench.control().allWheelControllers)
    marking += w->GetComponent<game::WheelTrails>()->lineBlack->emitting ? 1 : 0;
  EXPECT_GT(marking, 0);
  // Lifted clear of the ground: 0.01 of air time per step in the air.
  bench.Seconds(3.0);
  const float before = bench.control().airTime;
  bench.car().transform().SetPosition(bench.car().transform().position() + glm::vec3(0, 20, 0));
  bench.Steps(20);
  EXPECT_NEAR(bench.control().airTime - before, 0.19f, 0.025f);
  EXPECT_FALSE(bench.control().grounded());
}

// A needle's angle as a signed turn, whichever way the transform reports it.
float Signed(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

TEST(CarDrive, TheNeedlesSweepTowardsTheirValuesAndAStillSpeedometerStays) {
  DriveBench bench;
  bench.Steps(1);
  game::CarControll& car = bench.control();
  auto needle = [](const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    return go->AddComponent<engine::RectTransform>();
  };
  car.speedometrArrow = needle("Speed");
  car.turboTimerArrow = needle("Turbo");
  car.fuelArrow = needle("Fuel");
  car.speedometrArrow->transform().SetLocalEulerAngles({0, 0, 40});
  car.SetUiArrows(0.0f);
  EXPECT_NEAR(car.speedometrArrow->transform().localEulerAngles().z, 40.0f, 1e-3f) << "rpm 0 leaves it";
  // The others move 2 % of the way each step, the short way round.
  const float fuelTarget = bench.stats().fuel / bench.stats().fuelLevels.back() * -146.0f + 76.0f;
  EXPECT_NEAR(Signed(car.fuelArrow->transform().localEulerAngles().z), fuelTarget * 0.02f, 1e-3f);
  car.SetUiArrows(200.0f);
  const float speedTarget = 200.0f / -400.0f * 166.0f + 116.0f;
  EXPECT_NEAR(car.speedometrArrow->transform().localEulerAngles().z, 40.0f + (speedTarget - 40.0f) * 0.02f, 1e-3f);
  for (int i = 0; i < 400; ++i) car.SetUiArrows(200.0f);
  EXPECT_NEAR(car.speedometrArrow->transform().localEulerAngles().z, speedTarget, 0.05f);
  // Wheels faster than the dial's 400 rpm hold the needle at its end, not round past it.
  for (int i = 0; i < 400; ++i) car.SetUiArrows(630.0f);
  EXPECT_NEAR(Signed(car.speedometrArrow->transform().localEulerAngles().z), -166.0f + 116.0f, 0.05f);
  // An extra level's tank, far beyond the gauge's scale, reads full.
  bench.stats().fuel = 10000.0f;
  for (int i = 0; i < 400; ++i) car.SetUiArrows(200.0f);
  EXPECT_NEAR(Signed(car.fuelArrow->transform().localEulerAngles().z), -146.0f + 76.0f, 0.05f);
}

TEST(CarDrive, TheGarageCarOnlyHoldsItselfOnItsBrakes) {
  DriveBench bench(/*driving=*/false);
  bench.Seconds(0.5);
  const float fuel = bench.stats().fuel;
  bench.Key("w", true);
  bench.Key("d", true);
  bench.Seconds(2.0);
  game::CarControll& car = bench.control();
  for (engine::WheelCollider* w : car.allWheelControllers) {
    EXPECT_EQ(w->brakeTorque, bench.stats().wheelBreakTorque) << w->name();
    EXPECT_EQ(w->steerAngle, 0.0f);
  }
  EXPECT_EQ(bench.stats().fuel, fuel);
  EXPECT_LT(std::abs(bench.Speed()), 0.05f);
  EXPECT_FALSE(car.engineSound->enabled());
}
