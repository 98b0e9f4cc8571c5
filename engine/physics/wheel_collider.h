// WheelCollider: one wheel of a car, on a child object of the car's Rigidbody. PhysicsWorld calls
// Simulate every step before Bullet steps: the wheel finds the ground, pushes the body up with its
// suspension and along the ground with its tyre. LateUpdate poses the first child, the visual wheel.
//
// Model, against the raycast vehicles (Bullet's btRaycastVehicle, open engines' wheels), whose users
// report jitter and creep when parked on slopes, wheels sinking into edges, and cars falling through
// the ground at speed or after jumps:
// - a sphere cast of the wheel's radius, started a radius above the mount: edges hold the tyre, and
//   ground past full compression is still found, where the wheel turns into a hard stop;
// - a 1-D wheel (½ m r²) whose spin and tyre force are solved together, implicitly (bisection on the
//   force), so no torque overshoots and a brake stops the spin at 0; force = curve × coefficient ×
//   load in a friction ellipse; slip denominators floored; the side force never exceeds what stops
//   the side slip within the step, which is what removes the explicit models' parked jitter;
// - a rest mode (velocity constraint + counter-force against the slope, shared among the grounded
//   wheels) against creep; spring and damper clamped to what the step integrates stably.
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
  /// Reads the slip ratio: (rim speed − ground speed) / max(|ground speed|, kSlipSpeedFloor).
  WheelFrictionCurve forwardFriction{0.2f, 1.0f, 0.8f, 0.75f, 1.0f, 1.0f, 1.0f};
  /// Reads the slip angle's tangent: side speed / max(|forward speed|, kSlipSpeedFloor).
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
  Group* JoinGroup(Rigidbody& body);
  void LeaveGroup();
  void CastGround(Rigidbody& body);
  void ApplySuspension(Rigidbody& body, float dt, float sprungMass, float share, float gravity);
  void ApplyTyre(Rigidbody& body, float dt, float share, const glm::vec3& gravity);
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
