// Joint: ties this object's body to `connectedBody` (or to the world when it has none) at `anchor`,
// a point in this object's space. Added and removed at run time with the component.
#pragma once

#include <glm/vec3.hpp>

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class btRigidBody;
class btTypedConstraint;

namespace engine {

class Rigidbody;

class Joint : public Behaviour {
 public:
  Ref<Rigidbody> connectedBody;
  glm::vec3 anchor{0.0f};
  glm::vec3 axis{1.0f, 0.0f, 0.0f};

  /// The constraint between the two Bullet bodies (b null: the world). frameA and frameB are given
  /// as the anchor in each body's centre-of-mass space; the joint adds its own limits.
  virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody* b) const = 0;

 protected:
  Joint() = default;
  Joint(const Joint& other) : Behaviour(other), connectedBody(other.connectedBody), anchor(other.anchor), axis(other.axis) {}
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void* entry_ = nullptr;
};

}  // namespace engine
