// PhysicsBenchDriver: drives the car of the PhysicsBench scene, the test track for the wheels and
// the physics. With `scripted` it follows a fixed drive over the track (accelerate, weave over the
// bumps, brake and hold on the slope, take the ramp) and logs a trace line every second, so headless
// runs show what the car did; otherwise it obeys SetInput, which the keyboard path calls each frame.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Rigidbody;
class WheelCollider;
}  // namespace engine

namespace app {

class PhysicsBenchDriver : public engine::Behaviour {
 public:
  engine::Ref<engine::Rigidbody> car;
  bool scripted = false;
  float maxMotorTorque = 1200.0f;  // N·m per driven (rear) wheel
  float maxBrakeTorque = 2000.0f;  // N·m per wheel
  float maxSteerAngle = 28.0f;     // degrees, front wheels
  float topSpeedKmh = 150.0f;      // the drive stops pushing above it

  /// throttle −1 (reverse) to 1, steer −1 (left) to 1 (right); held until the next call.
  void SetInput(float throttle, float steer, bool brake);
  float speedKmh() const;

 protected:
  void Start() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  enum class Leg { Launch, Bumps, Climb, Braking, Hold, Ramp, Stop };
  void FollowScript();
  void ApplyInput();
  void Trace();
  static const char* NameOf(Leg leg);

  std::vector<engine::Ref<engine::WheelCollider>> wheels_;
  float throttle_ = 0.0f;
  float steer_ = 0.0f;
  bool brake_ = false;
  Leg leg_ = Leg::Launch;
  double legStart_ = 0.0;
  double nextTrace_ = 0.0;
};

}  // namespace app
