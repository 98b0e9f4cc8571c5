// Collider: the shape of an object for the physics. With a Rigidbody on the object or an ancestor
// it is part of that body (a compound of every collider under it); without one it is static, and
// moving its transform moves it. A trigger reports overlaps instead of colliding. A change of the
// object's layer or transform takes effect at the next physics step; so do changes of the shape,
// the trigger flag or the excluded layers, announced with MarkChanged.
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>

#include "engine/core/behaviour.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Behaviour {
 public:
  bool isTrigger = false;
  /// The shape's centre in the object's local space.
  glm::vec3 center{0.0f};
  /// Layers (bit b for layer b) this collider never meets, whatever the layer matrix says: a car's
  /// sensor for zombies need not test the limbs of the dead piled on its bonnet. Honoured where the
  /// collider is an object of its own in the world, a trigger or a collider without a body; the
  /// solid colliders of a body meet what their body meets.
  int excludeLayers = 0;

  /// The body this collider belongs to at the moment, or null for a static collider.
  Rigidbody* attachedRigidbody() const;
  /// Call after changing a shape field, isTrigger or excludeLayers of a collider in the world;
  /// takes effect at the next step. (Before its first step a new collider is read as it is.)
  void MarkChanged();
  /// Creation order: queries list their results in it.
  std::uint64_t serial() const { return serial_; }

  /// The shape in the object's space with `scale` applied (the object's lossy scale). Bullet types
  /// stay inside the physics library.
  virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const = 0;
  /// Where the shape's own origin sits from the collider's centre (scaled), for shapes such as a
  /// terrain grid whose origin is not their corner.
  virtual glm::vec3 ShapeOffset(const glm::vec3& /*scale*/) const { return glm::vec3(0.0f); }

 protected:
  Collider();
  Collider(const Collider& other);
  void OnEnable() override;
  void OnDisable() override;
  void OnLayerChanged() override { MarkChanged(); }

 private:
  friend class PhysicsWorld;
  std::uint64_t serial_;
  void* entry_ = nullptr;  // the world's record of it while it is registered
};

}  // namespace engine
