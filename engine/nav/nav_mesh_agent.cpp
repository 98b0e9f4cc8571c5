/*
 * Passes an agent's requests to the navigation system through system_, and exposes its settings
 * and ResetPath to reflection. OnEnable hands the agent to the system if there is one; OnDisable
 * and the destructor withdraw it. The calls in between need system_ to be set, and otherwise do
 * nothing or return false or zero.
 */
#include "engine/nav/nav_mesh_agent.h"

#include "engine/nav/navigation_system.h"
#include "engine/reflect/type_registry.h"

namespace engine {

VORNHAUL_COMPONENT(NavMeshAgent, Behaviour) {
  VORNHAUL_FIELD(speed);
  VORNHAUL_FIELD(acceleration);
  VORNHAUL_FIELD(angularSpeed);
  VORNHAUL_FIELD(radius);
  VORNHAUL_FIELD(height);
  VORNHAUL_FIELD(stoppingDistance);
  VORNHAUL_FIELD(updateRotation);
  VORNHAUL_METHOD(ResetPath);
}

// A copy carries the settings only; it joins the crowd when it is enabled.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Behaviour(other),
      speed(other.speed),
      acceleration(other.acceleration),
      angularSpeed(other.angularSpeed),
      radius(other.radius),
      height(other.height),
      stoppingDistance(other.stoppingDistance),
      updateRotation(other.updateRotation) {}

NavMeshAgent::~NavMeshAgent() {
  if (system_ != nullptr) system_->Unregister(*this);
}

void NavMeshAgent::OnEnable() {
  if (NavigationSystem* system = NavigationSystem::Get()) system->Register(*this);
}

void NavMeshAgent::OnDisable() {
  if (system_ != nullptr) system_->Unregister(*this);
}

// While system_ is null the target is dropped, not stored for later, so the caller has to ask
// again.
bool NavMeshAgent::SetDestination(const glm::vec3& target) {
  return system_ != nullptr && system_->RequestDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
  if (system_ != nullptr) system_->ResetPath(*this);
}

bool NavMeshAgent::pathPending() const { return system_ != nullptr && system_->PathPending(*this); }

float NavMeshAgent::remainingDistance() const { return system_ != nullptr ? system_->RemainingDistance(*this) : 0.0f; }

}  // namespace engine
