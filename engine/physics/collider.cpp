/*
 * Keeps the physics world informed of a collider as it is enabled, disabled or changed, and
 * numbers colliders as they are built. Without a world those notices do nothing.
 */
#include "engine/physics/collider.h"

#include <atomic>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"

namespace engine {
namespace {
// A copied collider draws a new number too, so it sorts by its own creation.
std::uint64_t NextSerial() {
  static std::uint64_t next = 1;
  return next++;
}
}  // namespace

VORNHAUL_COMPONENT(Collider, Behaviour) {
  VORNHAUL_FIELD(isTrigger);
  VORNHAUL_FIELD(center);
  VORNHAUL_FIELD(excludeLayers);
}

Collider::Collider() : serial_(NextSerial()) {}

Collider::Collider(const Collider& other)
    : Behaviour(other), isTrigger(other.isTrigger), center(other.center), serial_(NextSerial()) {}

// While registered, the world's record decides; otherwise the nearest body is looked up through
// the object and its parents.
Rigidbody* Collider::attachedRigidbody() const {
  if (PhysicsWorld* world = PhysicsWorld::Get(); world != nullptr && entry_ != nullptr) return world->BodyOf(*this);
  return GetComponentInParent<Rigidbody>();
}

void Collider::MarkChanged() {
  if (PhysicsWorld* world = PhysicsWorld::Get()) world->MarkChanged(*this);
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Get()) world->Register(*this);
}

void Collider::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Get()) world->Unregister(*this);
}

}  // namespace engine
