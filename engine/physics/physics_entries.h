// What the world keeps for each registered collider, body and joint: the Bullet objects and the
// state of the last rebuild. Internal to the physics library.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class Collider;
class Joint;
class Rigidbody;
struct BodyEntry;

/// Flags kept in btCollisionObject::getUserIndex2 next to the layer in getUserIndex, so the pair
/// filter never leaves Bullet's own data.
enum PhysicsObjectFlags : int {
  kColliderObject = 1,  // user pointer is a ColliderEntry
  kBodyObject = 2,      // user pointer is a BodyEntry
  kNoPairs = 4,         // a body without solid colliders: it never meets anything
  kTriggerObject = 8,
};

struct ColliderEntry {
  Collider* collider = nullptr;
  Ref<Collider> ref;
  std::uint64_t serial = 0;
  /// When it was registered: a body's solids keep this order, whatever order they were found in.
  std::uint64_t order = 0;
  std::unique_ptr<btCollisionShape> shape;
  /// For a static collider or a trigger: its own Bullet object. Solid colliders of a body live in
  /// the body's compound instead.
  std::unique_ptr<btCollisionObject> object;
  BodyEntry* body = nullptr;
  int childIndex = -1;
  int layer = 0;
  std::uint32_t exclude = 0;  // the collider's excludeLayers as last built in
  bool trigger = false;
  bool dirty = false;
  bool queued = false;       // on the world's list of colliders to rebuild
  std::size_t index = 0;     // in the world's list of colliders
  std::uint64_t poseVersion = ~0ull;
};

struct BodyEntry {
  Rigidbody* body = nullptr;
  Ref<Rigidbody> ref;
  int id = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btRigidBody> rigid;
  std::vector<ColliderEntry*> solids;
  /// Every collider it hosts: its solids and the triggers that ride on it.
  std::vector<ColliderEntry*> hosted;
  glm::vec3 centerOfMass{0.0f};
  /// Velocities as the step began, for the impact speed of the contacts it makes.
  btVector3 linearBefore{0, 0, 0};
  btVector3 angularBefore{0, 0, 0};
  bool kinematic = false;
  bool dirty = true;
  bool inWorld = false;
  /// Its pose was written back after it fell asleep: until it wakes, nothing moves it.
  bool asleepWritten = false;
  std::uint64_t poseVersion = ~0ull;
};

struct JointEntry {
  Joint* joint = nullptr;
  Ref<Joint> ref;
  std::unique_ptr<btTypedConstraint> constraint;
  BodyEntry* a = nullptr;
  BodyEntry* b = nullptr;
  bool dirty = true;
};

}  // namespace engine
