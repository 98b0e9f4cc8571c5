// NavigationSystem: the crowd of navigation agents on the level's mesh, moved once a frame after
// Update. DetourCrowd alone is built for a few dozen agents with full avoidance; a horde is
// hundreds, so the horde rules keep the cost flat: only the agents nearest the focus (the
// camera's target) sample obstacle avoidance, a destination that barely moved keeps its path,
// and new path requests reach the crowd a few per frame, oldest first.
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>

#include "engine/core/ref.h"
#include "engine/core/service.h"
#include "engine/core/subsystem.h"
#include "engine/core/transform.h"

namespace engine {

class NavMesh;
class NavMeshAgent;

struct NavigationHordeRules {
  /// Off: every agent gets full avoidance and every new destination goes to the crowd at once.
  bool enabled = true;
  /// How many agents nearest the focus sample obstacle avoidance.
  int fullAvoidanceAgents = 40;
  /// A destination closer than this to the current one (or than replanFraction of the way still
  /// to go, when that is more) keeps the current path.
  float replanDistance = 0.5f;
  float replanFraction = 0.05f;
  /// New paths handed to the crowd per frame; the crowd itself searches them in slices.
  int maxRequestsPerFrame = 16;
};

class NavigationSystem final : public Subsystem, public Service<NavigationSystem> {
 public:
  /// The longest step the crowd is given; a long frame would let agents jump through walls.
  static constexpr float kMaxDeltaTime = 0.1f;

  explicit NavigationSystem(int maxAgents = 512);
  ~NavigationSystem() override;
  NavigationSystem(const NavigationSystem&) = delete;
  NavigationSystem& operator=(const NavigationSystem&) = delete;

  /// Replaces the mesh (null: none); enabled agents join the new crowd where they stand.
  void SetNavMesh(std::unique_ptr<NavMesh> mesh);
  const NavMesh* navMesh() const { return mesh_.get(); }
  /// Counts SetNavMesh calls, so a viewer can tell a new mesh from the one it has drawn.
  std::uint64_t navMeshVersion() const { return meshVersion_; }
  /// Where the horde rules measure nearness from; without one the first agents enabled count as near.
  void SetFocus(Transform* focus) { focus_ = focus; }
  NavigationHordeRules& hordeRules() { return rules_; }

  int agentCount() const;
  /// Paths handed to the crowd so far, for tests and the debug overlay.
  std::uint64_t pathRequestCount() const { return pathRequests_; }

  // Subsystem.
  void AfterUpdate(float dt) override;

  // For the agents.
  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  bool RequestDestination(NavMeshAgent& agent, const glm::vec3& target);
  void ResetPath(NavMeshAgent& agent);
  bool PathPending(const NavMeshAgent& agent) const;
  float RemainingDistance(const NavMeshAgent& agent) const;

 private:
  struct Impl;
  void AddToCrowd(NavMeshAgent& agent);
  void Send(NavMeshAgent& agent);
  void ApplyHordeRules();
  void ReadBack(NavMeshAgent& agent, float dt);

  std::unique_ptr<NavMesh> mesh_;
  std::unique_ptr<Impl> impl_;
  Ref<Transform> focus_;
  NavigationHordeRules rules_;
  int maxAgents_;
  std::uint64_t pathRequests_ = 0;
  std::uint64_t meshVersion_ = 0;
  // NavigationSystem::Get() is the innermost system alive, or null. Last, so it is whole while installed.
  Scope installed_{*this};
};

}  // namespace engine
