// Rigidbody: makes an object and the colliders under it (down to the next body) one moving body.
// Dynamic bodies are moved by the physics and write their pose back to the transform after each
// step; kinematic bodies follow their transform and push dynamic ones. Forces added between steps
// are applied at the next step.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/physics/force_mode.h"

namespace engine {

class PhysicsWorld;

class Rigidbody : public Behaviour {
 public:
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  /// Local centre of mass; when automaticCenterOfMass is set it is the colliders' volume centre.
  glm::vec3 centerOfMass{0.0f};
  bool automaticCenterOfMass = true;
  /// Axes the body may not move or turn along: x, y, z as 1 to lock.
  glm::vec3 freezePosition{0.0f};
  glm::vec3 freezeRotation{0.0f};
  /// Below this speed (m/s, and rad/s turning) a body left alone for a while sleeps until something
  /// reaches it or a force is put on it: the dead of a horde stop costing once they lie still. 0
  /// keeps it awake for ever, as a car must be.
  float sleepThreshold = 0.0f;

  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(const glm::vec3& w);
  void SetKinematic(bool kinematic);

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
  /// Pushes away from `centre`, lowered by `upwardsModifier`, with force × (1 − distance / radius),
  /// nothing beyond the radius; a radius of 0 means no falloff.
  void AddExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  /// The velocity of a point fixed to the body, in world space.
  glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;
  glm::vec3 worldCenterOfMass() const;
  /// Kinematic bodies: where to be after the next step.
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);
  void WakeUp();
  /// Puts a body that may sleep (sleepThreshold above 0) to sleep now, still, until something
  /// reaches it or a force is put on it; a body kept awake for ever is left as it is.
  void Sleep();
  /// Asleep in the world, not simulated until something reaches it.
  bool IsSleeping() const;
  /// The mass the body was built with after the last step (what AddForce divides by).
  float effectiveMass() const { return isKinematic ? 0.0f : mass; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // The body meets what its layer meets.
  void OnLayerChanged() override;

 private:
  friend class PhysicsWorld;
  void Apply(const glm::vec3& linear, const glm::vec3& angular, ForceMode mode);
  void ClearPending();
  /// Something will push or move it at the next step.
  bool pending() const {
    return velocitySet_ || angularVelocitySet_ || force_ != glm::vec3(0.0f) || torque_ != glm::vec3(0.0f) ||
           impulse_ != glm::vec3(0.0f) || angularImpulse_ != glm::vec3(0.0f) || acceleration_ != glm::vec3(0.0f) ||
           angularAcceleration_ != glm::vec3(0.0f) || velocityChange_ != glm::vec3(0.0f) ||
           angularVelocityChange_ != glm::vec3(0.0f);
  }
  // What the world applies at the next step, by mode, and what the last step left.
  glm::vec3 force_{0.0f};
  glm::vec3 torque_{0.0f};
  glm::vec3 impulse_{0.0f};
  glm::vec3 angularImpulse_{0.0f};
  glm::vec3 acceleration_{0.0f};
  glm::vec3 angularAcceleration_{0.0f};
  glm::vec3 velocityChange_{0.0f};
  glm::vec3 angularVelocityChange_{0.0f};
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  glm::vec3 centreWorld_{0.0f};
  bool velocitySet_ = false;
  bool angularVelocitySet_ = false;
  void* entry_ = nullptr;
};

}  // namespace engine
