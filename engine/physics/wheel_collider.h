// WheelCollider: one wheel of a car, on a child object of the car's Rigidbody. Every physics step
// (PhysicsWorld calls Simulate before Bullet steps) it finds the ground under it, pushes the body up
// with its suspension and along the ground with its tyre; every frame it poses its first child, the
// visual wheel. Game code drives it through motorTorque, brakeTorque and steerAngle.
//
// The model, and why. Raycast vehicles (Bullet's btRaycastVehicle and the wheels of open engines)
// cast one thin ray, push with an explicit spring and turn slip into force explicitly. Their users
// report the same three failures: cars that jitter or creep when parked on a slope (an explicit
// friction force overshoots zero slip, and its sign flips each step), wheels that sink into slope
// edges and kerbs (a ray sees only the ground straight below the hub), and cars that fall through
// the ground at speed or after a jump (the ray starts inside the ground). So here:
// - the ground cast is a sphere of the wheel's radius, started a radius above the mount, so edges
//   hold the tyre and a wheel pushed past full compression still finds the ground (and then acts
//   as a hard stop that cancels the closing speed);
// - the wheel is a 1-D body (inertia ½ m r²) whose spin and the tyre's force are solved together,
//   implicitly, by bisection on the force: drive, brake and tyre torque never overshoot, and a
//   brake stops the spin at 0 instead of reversing it;
// - slip ratio and slip angle divide by at least kSlipSpeedFloor; the side force never exceeds what
//   would cancel the side slip within the step, so slow manoeuvres do not oscillate;
// - force = curve × coefficient × load, both directions capped together by a friction ellipse;
// - after kRestTime below kRestSpeed with no drive torque the wheels of a body hold it with a
//   velocity constraint plus a counter-force against the slope, shared among the grounded wheels;
// - the spring rests at targetPosition under the car's weight, and the spring and damper are
//   limited to what the fixed step integrates stably (period ≥ 5 steps, damping ≤ one-step stop),
//   so the behaviour is the same at 30, 50 and 60 steps per second.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/physics/wheel_friction_curve.h"

namespace engine {

class Collider;
class Rigidbody;

/// The wheel's contact with the ground after the last physics step.
struct WheelHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec3 forwardDir{0.0f, 0.0f, 1.0f};
  glm::vec3 sidewaysDir{1.0f, 0.0f, 0.0f};
  /// The suspension's push on the body (N), which is the tyre's load.
  float force = 0.0f;
  float forwardSlip = 0.0f;
  float sidewaysSlip = 0.0f;
  Collider* collider = nullptr;
};

class WheelCollider : public Behaviour {
 public:
  static constexpr float kSlipSpeedFloor = 1.0f;  // m/s
  static constexpr float kRestSpeed = 0.2f;       // m/s
  static constexpr float kRestTime = 1.0f;        // s

  float radius = 0.35f;
  float mass = 20.0f;
  /// Travel from fully extended (hub at the mount minus this) to fully compressed (hub at the mount).
  float suspensionDistance = 0.3f;
  float spring = 35000.0f;  // N/m
  float damper = 5500.0f;   // N·s/m
  /// Where along the travel the car's weight leaves the hub: 0 fully extended, 1 fully compressed.
  float targetPosition = 0.5f;
  WheelFrictionCurve forwardFriction{0.2f, 1.0f, 0.8f, 0.75f, 1.0f, 1.0f, 1.0f};
  WheelFrictionCurve sidewaysFriction{0.25f, 1.0f, 0.8f, 0.8f, 1.0f, 1.0f, 1.0f};
  float motorTorque = 0.0f;  // N·m, positive drives forward
  float brakeTorque = 0.0f;  // N·m, never negative
  float steerAngle = 0.0f;   // degrees about the car's up axis, positive to the right
  /// Scales the pitch that the drive force puts on the body: 1 as physics has it (the nose lifts
  /// under acceleration), 0 none, −1 the other way.
  float squat = 1.0f;
  /// Layers the wheel stands on; the zombies' layer stays out, so running one over is not ground.
  int groundMask = -1;

  /// Spin speed in revolutions per minute, a magnitude.
  float rpm() const;
  /// Spin in rad/s, positive rolling forward.
  float angularVelocity() const { return state_.omega; }
  /// Speed of the car at the contact along the wheel's heading (m/s), signed.
  float forwardSpeed() const { return state_.forwardSpeed; }
  bool isGrounded() const { return state_.grounded; }
  /// Speed of the contact across the wheel (m/s), positive to the wheel's right.
  float sidewaysSlip() const { return state_.sidewaysSpeed; }
  /// Compression of the suspension in metres, 0 fully extended.
  float compression() const { return state_.compression; }
  /// False when the wheel is in the air.
  bool GetGroundHit(WheelHit& hit) const;
  /// Where the visual wheel is: hub position, and steer and spin on top of the car's rotation.
  void GetWorldPose(glm::vec3& position, glm::quat& rotation) const;

  /// One physics step of `dt`; PhysicsWorld calls it before Bullet steps.
  void Simulate(float dt);

  WheelCollider() = default;
  WheelCollider(const WheelCollider&) = default;
  ~WheelCollider() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Group;
  friend struct Group;
  Group* JoinGroup(Rigidbody& body);
  void LeaveGroup();
  void CastGround(Rigidbody& body);
  void ApplySuspension(Rigidbody& body, float dt, float sprungMass, float share, float gravity);
  void ApplyTyre(Rigidbody& body, float dt, float share);
  void ApplyRest(Rigidbody& body, float dt, float share, const glm::vec3& gravity);
  void PushGround(const glm::vec3& force, const glm::vec3& point);
  void SpinFree(float dt);
  float SpinAfter(float tyreForce, float dt) const;

  // State of the last step. Run-time only: a copy (Instantiate) starts afresh, as a loaded one does.
  struct RunState {
    RunState() = default;
    RunState(const RunState&) {}
    RunState& operator=(const RunState&) { return *this; }
    Group* group = nullptr;
    bool registered = false;
    bool grounded = false;
    float omega = 0.0f;
    float spin = 0.0f;  // accumulated spin angle (rad) for the visual wheel
    float forwardSpeed = 0.0f;
    float sidewaysSpeed = 0.0f;
    float compression = 0.0f;      // clamped to the travel
    float penetration = 0.0f;      // how far past full compression the ground is
    float compressionSpeed = 0.0f;  // m/s, positive closing
    glm::vec3 up{0.0f, 1.0f, 0.0f};  // the car's up axis at the last cast
    Rigidbody* groundBody = nullptr;  // valid within one step only
    WheelHit hit;
  };
  RunState state_;
};

}  // namespace engine
