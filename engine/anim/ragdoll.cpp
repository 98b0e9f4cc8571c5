#include "engine/anim/ragdoll.h"

#include <glm/geometric.hpp>

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"

namespace engine {

VORNHAUL_STRUCT(RagdollLimb) {
  VORNHAUL_FIELD(body);
  VORNHAUL_FIELD(bone);
}

VORNHAUL_COMPONENT(Ragdoll, Behaviour) {
  VORNHAUL_FIELD(limbs);
  VORNHAUL_FIELD_IN(restSpeed, 0.0, 100.0);
  VORNHAUL_FIELD_IN(restSpin, 0.0, 100.0);
  VORNHAUL_FIELD_IN(restTime, 0.0, 600.0);
  VORNHAUL_FIELD_IN(settleTime, 0.0, 600.0);
  VORNHAUL_FIELD_IN(sleepBehind, 0.0, 10000.0);
  VORNHAUL_METHOD(FollowLimbs);
  VORNHAUL_METHOD(MatchBones);
}

namespace {
// How far below its root limb the ground may be for a body to count as lying on it, in metres.
constexpr float kGroundReach = 0.5f;
}  // namespace

std::vector<Ragdoll*> Ragdoll::enabled_;
int Ragdoll::awakeLimit_ = 0;

Ragdoll::~Ragdoll() { std::erase(enabled_, this); }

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
  enabled_.push_back(this);
  KeepAwakeLimit();
}

void Ragdoll::OnDisable() {
  StopRoutine(follow_);
  std::erase(enabled_, this);
}

void Ragdoll::KeepAwakeLimit() {
  if (awakeLimit_ <= 0) return;
  std::vector<Ragdoll*> moving;
  for (Ragdoll* r : enabled_)
    if (r != this && !r->IsSleeping()) moving.push_back(r);
  // This one has only begun to fall and counts too. One still in the air is never stopped: it
  // would hang there.
  std::stable_sort(moving.begin(), moving.end(), [](const Ragdoll* a, const Ragdoll* b) { return a->Speed() < b->Speed(); });
  int over = int(moving.size()) + 1 - awakeLimit_;
  for (Ragdoll* r : moving) {
    if (over <= 0) break;
    if (!r->OnGround()) continue;
    r->Sleep();
    --over;
  }
}

bool Ragdoll::OnGround() const {
  const Rigidbody* root = limbs.empty() ? nullptr : limbs.front().body.get();
  PhysicsWorld* world = PhysicsWorld::Get();
  if (root == nullptr || world == nullptr) return false;
  PhysicsWorld::QueryFilter filter;
  filter.includeTriggers = false;
  // Its own limbs lie on its own layer.
  filter.layerMask = ~(1u << std::uint32_t(root->gameObject().layer()));
  RaycastHit hit;
  return world->Raycast(root->transform().position() + glm::vec3(0.0f, 0.2f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), hit,
                        kGroundReach + 0.2f, filter);
}

bool Ragdoll::BehindFocus() const {
  const Transform* focus = focus_.get();
  const Rigidbody* root = limbs.empty() ? nullptr : limbs.front().body.get();
  if (focus == nullptr || root == nullptr || sleepBehind <= 0.0f) return false;
  return glm::dot(root->transform().position() - focus->position(), focus->forward()) < -sleepBehind;
}

bool Ragdoll::IsSleeping() const {
  bool any = false;
  for (const RagdollLimb& limb : limbs) {
    const Rigidbody* body = limb.body.get();
    if (body == nullptr) continue;
    if (!body->IsSleeping()) return false;
    any = true;
  }
  return any;
}

bool Ragdoll::Still() const {
  for (const RagdollLimb& limb : limbs) {
    const Rigidbody* body = limb.body.get();
    if (body == nullptr) continue;
    if (glm::length(body->velocity()) >= restSpeed || glm::length(body->angularVelocity()) >= restSpin) return false;
  }
  return true;
}

float Ragdoll::Speed() const {
  float fastest = 0.0f;
  for (const RagdollLimb& limb : limbs)
    if (const Rigidbody* body = limb.body.get()) fastest = std::max(fastest, glm::length(body->velocity()));
  return fastest;
}

void Ragdoll::Sleep() {
  for (const RagdollLimb& limb : limbs)
    if (Rigidbody* body = limb.body.get()) body->Sleep();
}

Routine Ragdoll::Follow() {
  float still = 0.0f;
  // Seconds since it fell or was last woken (a car ramming a body that lay asleep throws it anew).
  float down = 0.0f;
  bool followedAsleep = false;
  for (;;) {
    co_await WaitFixedStep{};
    // Once asleep the limbs stay put, so the bones are placed once more and then left alone.
    const bool asleep = IsSleeping();
    if (!asleep || !followedAsleep) FollowLimbs();
    followedAsleep = asleep;
    if (asleep) {
      // Woken again (a car ramming the body where it lies), it has its whole settle time once more.
      still = 0.0f;
      down = 0.0f;
      continue;
    }
    down += Time::fixedDeltaTime();
    const bool settled = settleTime > 0.0f && down >= settleTime;
    if ((settled || BehindFocus()) && OnGround()) {
      Sleep();
      still = 0.0f;
      // A limb with a push still to come stays awake; the body is tried again a settle time on.
      down = 0.0f;
      continue;
    }
    if (restTime <= 0.0f) continue;
    still = Still() ? still + Time::fixedDeltaTime() : 0.0f;
    if (still >= restTime) {
      Sleep();
      still = 0.0f;
    }
  }
}

}  // namespace engine
