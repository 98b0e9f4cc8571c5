#include "engine/anim/ragdoll.h"

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"

namespace engine {

VORNHAUL_STRUCT(RagdollLimb) {
  VORNHAUL_FIELD(body);
  VORNHAUL_FIELD(bone);
}

VORNHAUL_COMPONENT(Ragdoll, Behaviour) {
  VORNHAUL_FIELD(limbs);
  VORNHAUL_METHOD(FollowLimbs);
  VORNHAUL_METHOD(MatchBones);
}

void Ragdoll::MatchBones() {
  for (const RagdollLimb& limb : limbs) {
    Rigidbody* body = limb.body.get();
    const Transform* bone = limb.bone.get();
    if (body == nullptr || bone == nullptr) continue;
    body->transform().SetPositionAndRotation(bone->position(), bone->rotation());
  }
}

void Ragdoll::FollowLimbs() {
  for (const RagdollLimb& limb : limbs) {
    const Rigidbody* body = limb.body.get();
    Transform* bone = limb.bone.get();
    if (body == nullptr || bone == nullptr) continue;
    const Transform& t = body->transform();
    bone->SetPositionAndRotation(t.position(), t.rotation());
  }
}

void Ragdoll::SetVelocity(const glm::vec3& velocity) {
  for (const RagdollLimb& limb : limbs)
    if (Rigidbody* body = limb.body.get()) body->SetVelocity(velocity);
}

void Ragdoll::AddExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier) {
  float total = 0.0f;
  for (const RagdollLimb& limb : limbs)
    if (const Rigidbody* body = limb.body.get()) total += body->mass;
  if (total <= 0.0f) return;
  // Shared by mass, so a light forearm flies no faster than the chest: the body goes as one.
  for (const RagdollLimb& limb : limbs)
    if (Rigidbody* body = limb.body.get())
      body->AddExplosionForce(force * body->mass / total, centre, radius, upwardsModifier, ForceMode::Impulse);
}

// The limbs are this object's children, so their bodies are made after this runs: they come into
// the world already at the figure's pose.
void Ragdoll::OnEnable() {
  MatchBones();
  if (follow_) StartRoutine(follow_);
  else follow_ = StartRoutine(Follow());
}

void Ragdoll::OnDisable() { StopRoutine(follow_); }

Routine Ragdoll::Follow() {
  for (;;) {
    co_await WaitFixedStep{};
    FollowLimbs();
  }
}

}  // namespace engine
