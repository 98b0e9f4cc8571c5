// Ragdoll: the limp body of a figure, as plain data: limb objects with bodies, colliders and
// character joints under one object that stays inactive while the figure is animated. Activating
// that object puts every limb where its bone is at that moment, so the fall starts from the pose
// the figure was in, and from then on the bones follow the limbs after each physics step (bones
// without a limb, such as hands and feet, ride along with their parents). Limbs are listed
// parents first, since a bone is placed after the bone it hangs from.
#pragma once

#include <glm/vec3.hpp>

#include <vector>

#include "engine/anim/ragdoll_limb.h"
#include "engine/core/behaviour.h"
#include "engine/core/routine.h"

namespace engine {

class Ragdoll : public Behaviour {
 public:
  std::vector<RagdollLimb> limbs;

  /// Gives every limb the same velocity: a figure that was running keeps going as it falls.
  void SetVelocity(const glm::vec3& velocity);
  /// Pushes the body away from `centre` with an impulse of `force` for the whole body, shared
  /// among the limbs by mass; falloff and lift as Rigidbody::AddExplosionForce.
  void AddExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier = 0.0f);
  /// Moves the bones to where the limbs are now.
  void FollowLimbs();
  /// Puts the limbs where the bones are now.
  void MatchBones();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine Follow();
  RoutineHandle follow_;
};

}  // namespace engine
