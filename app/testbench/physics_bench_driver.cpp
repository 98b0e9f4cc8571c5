#include "app/testbench/physics_bench_driver.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/keyboard.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/reflect/type_registry.h"

namespace app {

VORNHAUL_COMPONENT(PhysicsBenchDriver, engine::Behaviour) {
  VORNHAUL_FIELD(car);
  VORNHAUL_FIELD(scripted);
  VORNHAUL_FIELD(maxMotorTorque);
  VORNHAUL_FIELD(maxBrakeTorque);
  VORNHAUL_FIELD(maxSteerAngle);
  VORNHAUL_FIELD(topSpeedKmh);
}

namespace {

// Where the legs of the script change, along the track (+Z), matching the bench's terrain.
constexpr float kBumpsStart = 40.0f;
constexpr float kClimbStart = 95.0f;
constexpr float kBrakePoint = 112.0f;
constexpr float kPastRamp = 215.0f;
constexpr double kHoldSeconds = 1.5;
constexpr float kBumpsSpeed = 55.0f;  // km/h
constexpr float kClimbSpeed = 40.0f;  // km/h

}  // namespace

void PhysicsBenchDriver::SetInput(float throttle, float steer, bool brake) {
  throttle_ = std::clamp(throttle, -1.0f, 1.0f);
  steer_ = std::clamp(steer, -1.0f, 1.0f);
  brake_ = brake;
}

float PhysicsBenchDriver::speedKmh() const {
  engine::Rigidbody* body = car.get();
  return body != nullptr ? glm::length(body->velocity()) * 3.6f : 0.0f;
}

void PhysicsBenchDriver::Start() {
  wheels_.clear();
  if (engine::Rigidbody* body = car.get())
    for (engine::WheelCollider* wheel : body->GetComponentsInChildren<engine::WheelCollider>()) wheels_.emplace_back(wheel);
  if (wheels_.empty()) engine::Log::Warn("physics bench: the driver's car has no wheels");
  legStart_ = engine::Time::time();
  nextTrace_ = engine::Time::time();
}

void PhysicsBenchDriver::FixedUpdate() {
  // Without a keyboard (headless runs) the bench drives itself, so a run can still be measured.
  if (scripted || !engine::Keyboard::connected()) {
    FollowScript();
  } else {
    using Key = engine::Keyboard::Key;
    const float throttle = (engine::Keyboard::IsDown(Key::kUp) ? 1.0f : 0.0f) - (engine::Keyboard::IsDown(Key::kDown) ? 1.0f : 0.0f);
    const float steer = (engine::Keyboard::IsDown(Key::kRight) ? 1.0f : 0.0f) - (engine::Keyboard::IsDown(Key::kLeft) ? 1.0f : 0.0f);
    SetInput(throttle, steer, engine::Keyboard::IsDown(Key::kSpace));
  }
  ApplyInput();
}

void PhysicsBenchDriver::Update() {
  if (engine::Time::time() + 1e-9 >= nextTrace_) {
    Trace();
    nextTrace_ += 1.0;
  }
}

void PhysicsBenchDriver::FollowScript() {
  engine::Rigidbody* body = car.get();
  if (body == nullptr) return;
  const double now = engine::Time::time();
  const float z = body->transform().position().z;
  // Keeps the car on the middle of the track: steer against the offset and against the heading,
  // or it weaves from wall to wall after every disturbance.
  const float keep = std::clamp(-0.04f * body->transform().position().x - 1.2f * body->transform().forward().x, -1.0f, 1.0f);
  const float speed = speedKmh();
  auto enter = [&](Leg leg) {
    leg_ = leg;
    legStart_ = now;
  };
  switch (leg_) {
    case Leg::Launch:
      SetInput(1.0f, keep, false);
      if (z > kBumpsStart) enter(Leg::Bumps);
      break;
    case Leg::Bumps:
      // Weave across the bumps, pulled back to the middle of the track.
      SetInput(speed < kBumpsSpeed ? 0.6f : 0.0f, 0.2f * float(std::sin(1.6 * (now - legStart_))) + keep, false);
      if (z > kClimbStart) enter(Leg::Climb);
      break;
    case Leg::Climb:
      SetInput(speed < kClimbSpeed ? 0.7f : 0.0f, keep, false);
      if (z > kBrakePoint) enter(Leg::Braking);
      break;
    case Leg::Braking:
      SetInput(0.0f, 0.0f, true);
      if (speed < 0.5f) enter(Leg::Hold);
      break;
    case Leg::Hold:
      SetInput(0.0f, 0.0f, true);
      if (now - legStart_ > kHoldSeconds) enter(Leg::Ramp);
      break;
    case Leg::Ramp:
      SetInput(1.0f, keep, false);
      if (z > kPastRamp) enter(Leg::Stop);
      break;
    case Leg::Stop:
      SetInput(0.0f, keep, true);
      break;
  }
}

void PhysicsBenchDriver::ApplyInput() {
  const float speed = speedKmh();
  // The throttle fades out over the last 10 km/h below top speed instead of cutting hard.
  const float fade = std::clamp((topSpeedKmh - speed) / 10.0f, 0.0f, 1.0f);
  for (const auto& ref : wheels_) {
    engine::WheelCollider* wheel = ref.get();
    if (wheel == nullptr) continue;
    const bool front = wheel->transform().localPosition().z > 0.0f;
    // Traction control, as the game's cars have: torque backs off while the tyre slips past its
    // peak and stops in the air, so the bench shows the tyres gripping, not a wheel that no engine
    // limit holds back, spinning up in a jump and throwing the car sideways when it lands.
    engine::WheelHit hit;
    const bool grounded = wheel->GetGroundHit(hit);
    const float slip = grounded ? std::fabs(hit.forwardSlip) : 0.0f;
    const float traction = grounded ? std::clamp(1.0f - (slip - 0.25f) / 0.25f, 0.2f, 1.0f) : 0.0f;
    wheel->motorTorque = front ? 0.0f : throttle_ * maxMotorTorque * traction * (throttle_ > 0.0f ? fade : 1.0f);
    wheel->steerAngle = front ? steer_ * maxSteerAngle : 0.0f;
    wheel->brakeTorque = brake_ ? maxBrakeTorque : 0.0f;
  }
}

void PhysicsBenchDriver::Trace() {
  engine::Rigidbody* body = car.get();
  if (body == nullptr) return;
  const glm::vec3 p = body->transform().position();
  float rearRpm = 0.0f;
  int grounded = 0;
  for (const auto& ref : wheels_) {
    engine::WheelCollider* wheel = ref.get();
    if (wheel == nullptr) continue;
    grounded += wheel->isGrounded() ? 1 : 0;
    if (wheel->transform().localPosition().z < 0.0f) rearRpm = wheel->rpm();
  }
  engine::Log::Info("bench t={:.1f} s pos=({:.1f}, {:.2f}, {:.1f}) speed={:.1f} km/h rear rpm={:.0f} grounded={} leg={}",
                    engine::Time::time(), p.x, p.y, p.z, speedKmh(), rearRpm, grounded, NameOf(leg_));
}

const char* PhysicsBenchDriver::NameOf(Leg leg) {
  switch (leg) {
    case Leg::Launch: return "launch";
    case Leg::Bumps: return "bumps";
    case Leg::Climb: return "climb";
    case Leg::Braking: return "braking";
    case Leg::Hold: return "hold";
    case Leg::Ramp: return "ramp";
    case Leg::Stop: return "stop";
  }
  return "?";
}

}  // namespace app
