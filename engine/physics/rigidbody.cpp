/*
 * Buffers what callers ask of a body between steps and answers from the Bullet body once there is
 * one. Pushes go through Apply into a sum for their mode, and velocities that are set wait behind
 * a flag, until ClearPending empties both. Readers look at a set velocity first, then at Bullet,
 * then at the stored value or the transform, so they work before the body is built. Enabling,
 * disabling and layer or kinematic changes only notify PhysicsWorld, and tell nobody when there is
 * no world.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_entries.h"
#include "engine/physics/physics_world.h"
#include "engine/reflect/type_registry.h"

namespace engine {

VORNHAUL_COMPONENT(Rigidbody, Behaviour) {
  VORNHAUL_FIELD(mass);
  VORNHAUL_FIELD(drag);
  VORNHAUL_FIELD(angularDrag);
  VORNHAUL_FIELD(useGravity);
  // Written through the setter, since a plain write to the field would change the flag without
  // telling the world.
  type.Property("isKinematic", [](const Rigidbody& r) { return r.isKinematic; }, &Rigidbody::SetKinematic);
  VORNHAUL_FIELD(centerOfMass);
  VORNHAUL_FIELD(automaticCenterOfMass);
  VORNHAUL_FIELD(freezePosition);
  VORNHAUL_FIELD(freezeRotation);
  VORNHAUL_FIELD_IN(sleepThreshold, 0.0, 100.0);
}

namespace {
// Null both without an entry and while the entry holds no Bullet body, so callers need one check;
// entry_ has to be a BodyEntry or null for the cast to hold.
btRigidBody* Built(void* entry) {
  auto* e = static_cast<BodyEntry*>(entry);
  return e != nullptr && e->rigid ? e->rigid.get() : nullptr;
}
}  // namespace

void Rigidbody::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Get()) world->Register(*this);
}

void Rigidbody::OnLayerChanged() {
  if (PhysicsWorld* world = PhysicsWorld::Get()) world->MarkChanged(*this);
}

void Rigidbody::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Get()) world->Unregister(*this);
}

glm::vec3 Rigidbody::velocity() const {
  if (velocitySet_) return velocity_;
  if (btRigidBody* rigid = Built(entry_)) return ToGlm(rigid->getLinearVelocity());
  return velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
  velocity_ = v;
  velocitySet_ = true;
  // Setting replaces velocity changes added earlier, while later ones still add: change 5, set 2,
  // change 1 leaves velocity_ at 2 and velocityChange_ at 1. Forces and impulses stay.
  velocityChange_ = glm::vec3(0.0f);
}

glm::vec3 Rigidbody::angularVelocity() const {
  if (angularVelocitySet_) return angularVelocity_;
  if (btRigidBody* rigid = Built(entry_)) return ToGlm(rigid->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  angularVelocity_ = w;
  angularVelocitySet_ = true;
  angularVelocityChange_ = glm::vec3(0.0f);
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (isKinematic == kinematic) return;
  isKinematic = kinematic;
  if (PhysicsWorld* world = PhysicsWorld::Get()) world->MarkChanged(*this);
}

// The sums stay apart by mode because nothing is divided by mass or multiplied by time here; calls
// between two steps simply add up.
void Rigidbody::Apply(const glm::vec3& linear, const glm::vec3& angular, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      force_ += linear;
      torque_ += angular;
      break;
    case ForceMode::Acceleration:
      acceleration_ += linear;
      angularAcceleration_ += angular;
      break;
    case ForceMode::Impulse:
      impulse_ += linear;
      angularImpulse_ += angular;
      break;
    case ForceMode::VelocityChange:
      velocityChange_ += linear;
      angularVelocityChange_ += angular;
      break;
  }
}

void Rigidbody::ClearPending() {
  force_ = torque_ = impulse_ = angularImpulse_ = glm::vec3(0.0f);
  acceleration_ = angularAcceleration_ = velocityChange_ = angularVelocityChange_ = glm::vec3(0.0f);
  // Dropping the flags hands reads back to Bullet; velocity_ keeps its last value, which is
  // returned while no body is built.
  velocitySet_ = angularVelocitySet_ = false;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) { Apply(force, glm::vec3(0.0f), mode); }

void Rigidbody::AddRelativeForce(const glm::vec3& force, ForceMode mode) {
  Apply(transform().rotation() * force, glm::vec3(0.0f), mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) { Apply(glm::vec3(0.0f), torque, mode); }

void Rigidbody::AddRelativeTorque(const glm::vec3& torque, ForceMode mode) {
  Apply(glm::vec3(0.0f), transform().rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
  // Torque is lever arm cross force: 10 along y at 2 along x from the centre of mass gives 20
  // about z.
  Apply(force, glm::cross(worldPoint - worldCenterOfMass(), force), mode);
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
  const glm::vec3 target = worldCenterOfMass();
  const float distance = glm::distance(centre, target);
  if (radius > 0.0f && distance > radius) return;
  // Force 100 at distance 4 with radius 10 pushes with 60; the distance is to the real centre, not
  // the lowered one.
  const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
  // The centre is lowered by the upwards modifier, so the push also lifts.
  glm::vec3 direction = target - (centre - glm::vec3(0.0f, upwardsModifier, 0.0f));
  const float length = glm::length(direction);
  direction = length > 1e-6f ? direction / length : glm::vec3(0.0f, 1.0f, 0.0f);
  AddForce(direction * (force * falloff), mode);
}

glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& worldPoint) const {
  return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
  if (btRigidBody* rigid = Built(entry_)) return ToGlm(rigid->getCenterOfMassPosition());
  return transform().TransformPoint(centerOfMass);
}

void Rigidbody::MovePosition(const glm::vec3& position) { transform().SetPosition(position); }

void Rigidbody::MoveRotation(const glm::quat& rotation) { transform().SetRotation(rotation); }

void Rigidbody::WakeUp() {
  if (PhysicsWorld* world = PhysicsWorld::Get()) world->WakeUp(*this);
}

void Rigidbody::Sleep() {
  btRigidBody* rigid = Built(entry_);
  // A body with something pending stays awake so that the next step can act on it.
  if (rigid == nullptr || isKinematic || sleepThreshold <= 0.0f || pending()) return;
  rigid->setLinearVelocity(btVector3(0, 0, 0));
  rigid->setAngularVelocity(btVector3(0, 0, 0));
  rigid->setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsSleeping() const {
  const btRigidBody* rigid = Built(entry_);
  return rigid != nullptr && !isKinematic && !rigid->isActive();
}

}  // namespace engine
