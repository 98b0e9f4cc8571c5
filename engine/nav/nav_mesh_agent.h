// NavMeshAgent: walks its object over the navigation mesh. While enabled it is one agent of the
// navigation system's crowd, placed where the object stands (snapped onto the mesh); the crowd
// steers it to its destination and it writes the object's position (and, with updateRotation,
// its heading) every frame. Disabled, it leaves the crowd and its object stays where it is.
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/reflect/value_types.h"

namespace engine {

class NavigationSystem;

/// Complete: the path reaches the destination, or there is no path. Partial: it ends at the
/// reachable point nearest to the destination (off the mesh, or on a part of the mesh that cannot
/// be reached). Invalid: no point of the mesh is near the destination, or the search failed.
enum class NavMeshPathStatus { Complete, Partial, Invalid };
VORNHAUL_ENUM(NavMeshPathStatus, Complete, Partial, Invalid)

class NavMeshAgent final : public Behaviour {
 public:
  /// Top speed in m/s and the change of velocity per second it may make.
  float speed = 3.5f;
  float acceleration = 8.0f;
  /// How fast it turns to face where it walks, in degrees per second.
  float angularSpeed = 120.0f;
  float radius = 0.5f;
  float height = 2.0f;
  /// It counts as arrived this close to the end of its path.
  float stoppingDistance = 0.0f;
  bool updateRotation = true;

  NavMeshAgent() = default;
  NavMeshAgent(const NavMeshAgent& other);
  ~NavMeshAgent() override;

  /// Sends it towards `target`; false when it is not on a mesh or no point of the mesh is near
  /// the target. A target less than the system's replan distance from the current one keeps the
  /// current path.
  bool SetDestination(const glm::vec3& target);
  /// Stops and forgets the path.
  void ResetPath();

  glm::vec3 destination() const { return destination_; }
  bool hasPath() const { return hasPath_; }
  /// A path has been asked for and has not come back yet.
  bool pathPending() const;
  glm::vec3 velocity() const { return velocity_; }
  NavMeshPathStatus pathStatus() const { return status_; }
  /// Along the path's next corners, then straight on to its end; 0 without a path.
  float remainingDistance() const;
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }
  /// Whether the crowd samples obstacle avoidance for it this frame (the horde rules).
  bool fullAvoidance() const { return fullAvoidance_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;
  NavigationSystem* system_ = nullptr;
  int crowdIndex_ = -1;
  glm::vec3 destination_{0.0f};
  glm::vec3 plannedTarget_{0.0f};  // the point on the mesh the last request went to
  std::uint64_t plannedRef_ = 0;
  bool hasPath_ = false;
  bool requestQueued_ = false;
  bool requestSent_ = false;
  bool offMesh_ = false;  // the destination lay beyond the mesh; the path can only end short of it
  bool fullAvoidance_ = false;
  NavMeshPathStatus status_ = NavMeshPathStatus::Complete;
  glm::vec3 velocity_{0.0f};
};

}  // namespace engine
