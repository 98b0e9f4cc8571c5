// PhysicsWorld: the Bullet world behind every Rigidbody and Collider, stepped at the fixed step
// of the frame loop. Each step: pending changes (new or removed colliders, trigger and layer
// switches) are built in, transforms are pushed in, wheels and forces apply, Bullet steps once,
// dynamic poses are written back, then trigger and collision events go out. Pairs that the layer
// matrix forbids, pairs of two static colliders and pairs within one body never reach the
// narrowphase, which is what keeps hundreds of moving trigger capsules cheap.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/service.h"
#include "engine/core/subsystem.h"
#include "engine/physics/raycast_hit.h"

class btCollisionObject;
class btCollisionShape;
class btTransform;

namespace engine {

class Collider;
class Rigidbody;
class Joint;
class WheelCollider;

/// What a query sees: layers, whether triggers count, one body to ignore (the car's own).
struct PhysicsQueryFilter {
  std::uint32_t layerMask = 0xFFFFFFFFu;
  bool includeTriggers = true;
  const Rigidbody* ignoreBody = nullptr;
};

/// How much of the world is working, for the benchmarks that watch a horde's cost.
struct PhysicsCensus {
  int dynamicBodies = 0;
  int awakeBodies = 0;        // dynamic bodies Bullet simulates this step
  int touchingManifolds = 0;  // narrowphase pairs with at least one contact
};

class PhysicsWorld final : public Subsystem, public Service<PhysicsWorld> {
 public:
  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
  using QueryFilter = PhysicsQueryFilter;

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Bit b of masks[a] set: layers a and b collide. All collide until this is called.
  void SetLayerMasks(const std::array<std::uint32_t, 32>& masks);
  bool LayersCollide(int a, int b) const;
  void SetGravity(const glm::vec3& gravity);
  glm::vec3 gravity() const { return gravity_; }

  /// Colliders touching the sphere or box, in creation order.
  std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius, std::uint32_t layerMask = kAllLayers);
  std::vector<Collider*> OverlapBox(const glm::vec3& centre, const glm::vec3& halfExtents, const glm::quat& rotation,
                                    std::uint32_t layerMask = kAllLayers);
  /// The same, written into `out` (emptied first). `out` keeps its capacity and the world keeps its
  /// own working list, so a caller that searches every physics step (a flame thrower) makes no new
  /// lists once both have grown to the largest answer (Bullet's tree walk still keeps its own stack).
  void OverlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& out,
                     std::uint32_t layerMask = kAllLayers);
  void OverlapBox(const glm::vec3& centre, const glm::vec3& halfExtents, const glm::quat& rotation,
                  std::vector<Collider*>& out, std::uint32_t layerMask = kAllLayers);
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
               float maxDistance = std::numeric_limits<float>::infinity(), const QueryFilter& filter = {});
  bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                  float maxDistance = std::numeric_limits<float>::infinity(), const QueryFilter& filter = {});

  /// How many Bullet objects the world holds (bodies, static colliders, triggers), for tests.
  std::size_t objectCount() const;
  PhysicsCensus Census() const;
  /// Wall time of the last step, for the debug overlay (never used by the simulation).
  float lastStepMilliseconds() const { return lastStepMs_; }

  // Subsystem.
  void PhysicsStep(float dt) override;
  void OnDestroyEffect(Object& object) override;

  // For the components.
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  void Register(Joint& joint);
  void Unregister(Joint& joint);
  void Register(WheelCollider& wheel);
  void Unregister(WheelCollider& wheel);
  void MarkChanged(Collider& collider);
  void MarkChanged(Rigidbody& body);
  /// The body of a collider after the last rebuild, or null.
  Rigidbody* BodyOf(const Collider& collider) const;
  /// Writes the body's state straight into Bullet (velocity reads after a step come from it).
  void WakeUp(Rigidbody& body);

 private:
  struct Impl;
  void Overlap(btCollisionShape& shape, const btTransform& pose, std::uint32_t layerMask, std::vector<Collider*>& out);
  bool FillHit(const btCollisionObject* object, int child, float distance, const glm::vec3& point,
               const glm::vec3& normal, RaycastHit& hit) const;
  /// The Bullet-side id of a body a query should skip, or -2 for none.
  static int IgnoredBodyId(const QueryFilter& filter);
  std::unique_ptr<Impl> impl_;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  float lastStepMs_ = 0.0f;
  // PhysicsWorld::Get() is the innermost world alive, or null (the headless tests of other parts run
  // without one). Last, so the world is whole while installed.
  Scope installed_{*this};
};

}  // namespace engine
