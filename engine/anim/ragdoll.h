// Ragdoll: the limp body of a figure, as plain data: limb objects with bodies, colliders and
// character joints under one object that stays inactive while the figure is animated. Activating
// that object puts every limb where its bone is at that moment, so the fall starts from the pose
// the figure was in, and from then on the bones follow the limbs after each physics step (bones
// without a limb, such as hands and feet, ride along with their parents). Limbs are listed
// parents first, since a bone is placed after the bone it hangs from. A body whose every limb has
// stayed nearly still for `restTime` is put to sleep whole: limbs on a slope or a twitching head
// would otherwise keep a pile of the dead simulated until they are removed. And when more bodies
// fall than the awake limit allows (a car ploughing through a horde), each newcomer puts the
// stillest of the others that lie on the ground to sleep; one in flight is never stopped. A body
// on the ground sleeps too once it has been down for `settleTime` however its limbs still twitch
// (light limbs on tight joints can shake for as long as the body lies there), and at once when it
// lies `sleepBehind` metres behind the focus (the player's car), where nobody watches it.
#pragma once

#include <glm/vec3.hpp>

#include <vector>

#include "engine/anim/ragdoll_limb.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class Ragdoll : public Behaviour {
 public:
  Ragdoll() = default;
  Ragdoll(const Ragdoll&) = default;
  // Freed without its OnDisable (an object deleted without callbacks): not left in the list.
  ~Ragdoll() override;
  std::vector<RagdollLimb> limbs;
  /// Still means every limb slower than restSpeed (m/s) and turning slower than restSpin (rad/s);
  /// a restTime of 0 leaves the sleeping to each limb's own threshold.
  float restSpeed = 0.3f;
  float restSpin = 3.0f;
  float restTime = 0.5f;
  /// Seconds after a fall (or a wake) after which a body on the ground sleeps whatever its limbs
  /// do; 0 leaves it to the rest rule.
  float settleTime = 2.0f;
  /// Metres behind the focus, along its forward, beyond which a body on the ground sleeps; 0 never.
  float sleepBehind = 10.0f;

  /// Gives every limb the same velocity: a figure that was running keeps going as it falls.
  void SetVelocity(const glm::vec3& velocity);
  /// Pushes the body away from `centre` with an impulse of `force` for the whole body, shared
  /// among the limbs by mass; falloff and lift as Rigidbody::AddExplosionForce.
  void AddExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier = 0.0f);
  /// Moves the bones to where the limbs are now.
  void FollowLimbs();
  /// Puts the limbs where the bones are now.
  void MatchBones();
  /// Every limb with a body is asleep.
  bool IsSleeping() const;
  /// How many ragdolls may move at once (0: any number), for every world of the process.
  static void SetAwakeLimit(int limit) { awakeLimit_ = limit; }
  /// Whose back the dead lie behind (the player's car); none puts no body to sleep for where it is.
  static void SetFocus(Transform* focus) { focus_ = focus; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine Follow();
  bool Still() const;
  /// The fastest limb's speed.
  float Speed() const;
  /// Ground lies just below the first limb (the hips).
  bool OnGround() const;
  /// The root limb lies further than sleepBehind behind the focus.
  bool BehindFocus() const;
  void Sleep();
  /// Puts the stillest of the other moving ragdolls to sleep until no more than the limit move.
  void KeepAwakeLimit();
  RoutineHandle follow_;
  // Enabled ragdolls in the order they fell, so the choice of who sleeps never depends on where
  // they sit in memory.
  static std::vector<Ragdoll*> enabled_;
  static int awakeLimit_;
  static inline Ref<Transform> focus_;
};

}  // namespace engine
