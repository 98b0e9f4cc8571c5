/*
 * Each frame steers the standing walkers at the target, picks their animation state from distance
 * and speed, then checks the ragdoll key. Steering, counting and felling share one walk over the
 * direct children, which passes over a walker once its agent is disabled. A felled walker thus
 * leaves the crowd at once, though its object stays until the delayed destroy.
 */
#include "app/testbench/crowd_director.h"

#include <glm/geometric.hpp>

#include <limits>

#include "engine/anim/animator.h"
#include "engine/anim/ragdoll.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/reflect/type_registry.h"

namespace app {

using engine::Behaviour;

VORNHAUL_COMPONENT(CrowdDirector, Behaviour) {
  VORNHAUL_FIELD(target);
  VORNHAUL_FIELD(ragdollKey);
  VORNHAUL_FIELD(pushForce);
  VORNHAUL_FIELD(pushLift);
  VORNHAUL_FIELD(reach);
  VORNHAUL_FIELD(removeAfter);
  VORNHAUL_METHOD(RagdollNearest);
}

namespace {
// The walkers are the direct children that still walk: a fallen one has its agent switched off.
template <class F> void ForEachStanding(engine::Transform& crowd, F&& f) {
  for (engine::Transform* child : crowd.children()) {
    auto* agent = child->gameObject().GetComponent<engine::NavMeshAgent>();
    if (agent != nullptr && agent->enabled() && child->gameObject().activeInHierarchy()) f(child->gameObject(), *agent);
  }
}
}  // namespace

int CrowdDirector::standingCount() const {
  int n = 0;
  // The cast only satisfies the shared helper's mutable parameter; counting changes nothing.
  ForEachStanding(const_cast<engine::Transform&>(transform()), [&](engine::GameObject&, engine::NavMeshAgent&) { ++n; });
  return n;
}

void CrowdDirector::Update() {
  engine::Transform* goal = target.get();
  if (goal != nullptr) {
    const glm::vec3 at = goal->position();
    ForEachStanding(transform(), [&](engine::GameObject& walker, engine::NavMeshAgent& agent) {
      // Set again each frame because the target may have moved.
      agent.SetDestination(at);
      auto* animator = walker.GetComponent<engine::Animator>();
      if (animator == nullptr) return;
      const float speed = glm::length(agent.velocity());
      const float distance = glm::distance(walker.transform().position(), at);
      // Reach is tested first, so with a reach of 1.6 a walker 1.0 away attacks even at speed 3.
      // Farther off, speed 3 gives 2, speed 1 gives 1 and speed 0.1 gives 0.
      animator->SetState(distance < reach ? 5 : speed > 2.2f ? 2 : speed > 0.25f ? 1 : 0);
    });
  }
  if (engine::InputSystem* input = engine::InputSystem::Get()) {
    const bool down = input->keyboard().IsDown(ragdollKey);
    // Only the change from up to down counts, so holding the key fells one walker, not one per
    // frame.
    if (down && !keyWasDown_) RagdollNearest();
    keyWasDown_ = down;
  }
}

bool CrowdDirector::RagdollNearest() {
  engine::Transform* goal = target.get();
  const glm::vec3 from = goal != nullptr ? goal->position() : transform().position();
  engine::GameObject* nearest = nullptr;
  engine::NavMeshAgent* nearestAgent = nullptr;
  float best = std::numeric_limits<float>::infinity();
  ForEachStanding(transform(), [&](engine::GameObject& walker, engine::NavMeshAgent& agent) {
    const float d = glm::distance(walker.transform().position(), from);
    if (d < best) {
      best = d;
      nearest = &walker;
      nearestAgent = &agent;
    }
  });
  if (nearest == nullptr) return false;
  // The ragdoll's object is switched on only further down, so the search has to include inactive
  // children.
  engine::Ragdoll* ragdoll = nearest->GetComponentInChildren<engine::Ragdoll>(true);
  if (ragdoll == nullptr) {
    engine::Log::Warn("crowd: '{}' has no ragdoll to fall with", nearest->name());
    // Nothing has been changed yet, so this walker simply walks on.
    return false;
  }
  // As a dying figure goes limp: stop walking, let the limbs take over, drop the animation.
  const glm::vec3 running = nearestAgent->velocity();
  nearestAgent->SetEnabled(false);
  ragdoll->gameObject().SetActive(true);
  if (auto* animator = nearest->GetComponent<engine::Animator>()) engine::Object::Destroy(animator);
  ragdoll->SetVelocity(running);
  const glm::vec3 feet = nearest->transform().position();
  glm::vec3 away = feet - from;
  away.y = 0.0f;
  // A walker right on the target has no direction to normalize, so it is pushed along +Z.
  // Otherwise, from the origin with feet at (3, 0, 4), away is (0.6, 0, 0.8) and the blast sits at
  // (2.1, 1, 2.8), between target and walker.
  away = glm::length(away) > 0.01f ? glm::normalize(away) : glm::vec3(0, 0, 1);
  ragdoll->AddExplosionForce(pushForce, feet - away * 1.5f + glm::vec3(0, 1.0f, 0), 6.0f, pushLift);
  engine::Object::Destroy(nearest, removeAfter);
  return true;
}

}  // namespace app
