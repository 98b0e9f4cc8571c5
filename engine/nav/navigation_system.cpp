/*
 * Moves registered agents over the mesh with one Detour crowd and writes the outcome back to their
 * transforms. RequestDestination snaps a target to the mesh, and the request goes to the crowd at
 * once or, under the horde rules, through a queue. AfterUpdate picks who samples avoidance, sends
 * queued requests and pushes changed settings, and only then steps the crowd and reads back
 * positions, velocities and path status. crowdIndex_ ties an agent to the crowd: it is -1 while
 * the agent has no place there, and must be checked before the crowd is asked about it.
 */
#include "engine/nav/navigation_system.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"

namespace engine {
namespace {

// The largest agent the crowd plans for; it sizes the neighbour grid and the placement search.
constexpr float kMaxAgentRadius = 1.0f;
// How far from an agent's feet or a destination the nearest mesh point is looked for.
constexpr float kPlaceHorizontal = 2.0f;
constexpr float kPlaceVertical = 4.0f;
constexpr float kTargetHorizontal = 10.0f;
constexpr float kTargetVertical = 10.0f;
// An arrived agent is stopped dead: closer than this to the end of its path.
constexpr float kArrivalDistance = 0.05f;

constexpr unsigned char kFullFlags =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
// The rest of the horde keeps to its corridor and only pushes apart from its neighbours, which
// costs a handful of vector sums rather than hundreds of sampled velocities.
constexpr unsigned char kHordeFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION;

// Neighbours are looked for within this many radii: far for agents that sample avoidance, only
// touching distance for the rest, which just push apart.
constexpr float kFullQueryRadii = 12.0f;
constexpr float kHordeQueryRadii = 4.0f;

// Height is left out: (0, 5, 0) and (3, 0, 4) are 5 apart.
float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

struct NavigationSystem::Impl {
  dtCrowd* crowd = nullptr;
  std::vector<NavMeshAgent*> agents;  // every registered agent, in the order they were enabled
  std::deque<NavMeshAgent*> queue;    // agents whose new destination has not gone to the crowd yet
  std::vector<std::pair<float, NavMeshAgent*>> nearness;
  dtQueryFilter filter;

  // A crowd from dtAllocCrowd must go back through dtFreeCrowd, which takes null as well.
  ~Impl() { dtFreeCrowd(crowd); }
  // Null covers both having no crowd and having no place in it, so callers need a single check.
  const dtCrowdAgent* Agent(const NavMeshAgent& agent) const {
    return crowd != nullptr && agent.crowdIndex_ >= 0 ? crowd->getAgent(agent.crowdIndex_) : nullptr;
  }
};

// A limit of zero or less becomes 1. There is no crowd until SetNavMesh brings a mesh.
NavigationSystem::NavigationSystem(int maxAgents) : impl_(std::make_unique<Impl>()), maxAgents_(std::max(maxAgents, 1)) {}

// Agents can outlive the system, so their links to it are cut here. Members die in reverse order
// of declaration, so impl_ frees the crowd before mesh_ goes.
NavigationSystem::~NavigationSystem() {
  for (NavMeshAgent* agent : impl_->agents) {
    agent->system_ = nullptr;
    agent->crowdIndex_ = -1;
  }
}

int NavigationSystem::agentCount() const { return int(impl_->agents.size()); }

void NavigationSystem::SetNavMesh(std::unique_ptr<NavMesh> mesh) {
  ++meshVersion_;
  // Indices into the old crowd mean nothing in the next one, so they go before it is freed.
  for (NavMeshAgent* agent : impl_->agents) agent->crowdIndex_ = -1;
  dtFreeCrowd(impl_->crowd);
  impl_->crowd = nullptr;
  impl_->queue.clear();
  // The old mesh dies here, after the crowd that points into it.
  mesh_ = std::move(mesh);
  if (!mesh_) return;
  impl_->crowd = dtAllocCrowd();
  // On failure the mesh stays set but the crowd is null, so agents keep index -1 and requests
  // return false.
  if (!impl_->crowd->init(maxAgents_, kMaxAgentRadius, mesh_->detour())) {
    Log::Error("navigation: could not make a crowd of {} agents", maxAgents_);
    dtFreeCrowd(impl_->crowd);
    impl_->crowd = nullptr;
    return;
  }
  // The avoidance the near agents sample: good enough to weave through a crowd, a fraction of the
  // crowd's own highest setting.
  dtObstacleAvoidanceParams avoidance = *impl_->crowd->getObstacleAvoidanceParams(0);
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = 7;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 2;
  // Slot 0 is the one AddToCrowd gives its agents, so this single setting serves them all.
  impl_->crowd->setObstacleAvoidanceParams(0, &avoidance);
  for (NavMeshAgent* agent : impl_->agents) {
    // Old paths and polygon references belong to the old mesh, so each agent starts on the new one
    // without a destination.
    agent->hasPath_ = false;
    agent->requestQueued_ = agent->requestSent_ = false;
    agent->status_ = NavMeshPathStatus::Complete;
    AddToCrowd(*agent);
  }
}

// Without a crowd the agent is only listed; SetNavMesh places it when a mesh arrives.
void NavigationSystem::Register(NavMeshAgent& agent) {
  if (agent.system_ == this) return;
  agent.system_ = this;
  impl_->agents.push_back(&agent);
  AddToCrowd(agent);
}

void NavigationSystem::Unregister(NavMeshAgent& agent) {
  if (agent.system_ != this) return;
  if (impl_->crowd != nullptr && agent.crowdIndex_ >= 0) impl_->crowd->removeAgent(agent.crowdIndex_);
  // Both lists hold plain pointers, so the agent must leave them before it dies or AfterUpdate
  // would follow a dangling one.
  std::erase(impl_->agents, &agent);
  std::erase(impl_->queue, &agent);
  agent.system_ = nullptr;
  agent.crowdIndex_ = -1;
  agent.hasPath_ = false;
  agent.requestQueued_ = agent.requestSent_ = false;
  agent.status_ = NavMeshPathStatus::Complete;
  agent.velocity_ = glm::vec3(0.0f);
}

// Leaves the index at -1 when there is no crowd, no mesh near the feet or no free slot. The agent
// stays registered in each case, and the next SetNavMesh with a mesh tries again.
void NavigationSystem::AddToCrowd(NavMeshAgent& agent) {
  agent.crowdIndex_ = -1;
  if (impl_->crowd == nullptr) return;
  const glm::vec3 feet = agent.transform().position();
  glm::vec3 onMesh;
  if (!mesh_->SamplePosition(feet, glm::vec3(kPlaceHorizontal, kPlaceVertical, kPlaceHorizontal), onMesh)) {
    Log::Warn("navigation: '{}' stands off the navigation mesh", agent.name());
    return;
  }
  dtCrowdAgentParams params{};
  params.radius = agent.radius;
  params.height = agent.height;
  params.maxAcceleration = agent.acceleration;
  params.maxSpeed = agent.speed;
  // At radius 0.5 this is 2 under the horde rules and 6 without them.
  params.collisionQueryRange = agent.radius * (rules_.enabled ? kHordeQueryRadii : kFullQueryRadii);
  params.pathOptimizationRange = agent.radius * 30.0f;
  params.separationWeight = 2.0f;
  params.updateFlags = rules_.enabled ? kHordeFlags : kFullFlags;
  params.obstacleAvoidanceType = 0;
  agent.crowdIndex_ = impl_->crowd->addAgent(&onMesh.x, &params);
  // Under the horde rules a newcomer starts cheap; ApplyHordeRules can raise it at the next
  // update.
  agent.fullAvoidance_ = !rules_.enabled;
  if (agent.crowdIndex_ < 0) Log::Warn("navigation: the crowd is full ({} agents); '{}' stays put", maxAgents_, agent.name());
}

// Returns true when the destination was accepted, which includes keeping the current path because
// the target barely moved.
bool NavigationSystem::RequestDestination(NavMeshAgent& agent, const glm::vec3& target) {
  if (impl_->crowd == nullptr || agent.crowdIndex_ < 0) return false;
  if (rules_.enabled && (agent.requestQueued_ || agent.hasPath_)) {
    const glm::vec3 from = agent.transform().position();
    // With the default rules an agent 40 from its destination ignores moves under 2 (0.05 * 40),
    // while one at 5 uses the floor of 0.5. destination_ changes only when a plan is made, so slow
    // drift adds up until it passes the threshold.
    const float threshold = std::max(rules_.replanDistance, rules_.replanFraction * glm::distance(from, agent.destination_));
    if (glm::distance(target, agent.destination_) < threshold) return true;
  }
  dtPolyRef ref = 0;
  glm::vec3 onMesh;
  const glm::vec3 extents(kTargetHorizontal, kTargetVertical, kTargetHorizontal);
  // The search succeeds with a zero reference when no polygon lies in the box, so both results are
  // tested.
  if (dtStatusFailed(mesh_->query()->findNearestPoly(&target.x, &extents.x, &impl_->filter, &ref, &onMesh.x)) || ref == 0) {
    agent.status_ = NavMeshPathStatus::Invalid;
    return false;
  }
  agent.destination_ = target;
  agent.plannedTarget_ = onMesh;
  agent.plannedRef_ = ref;
  // Remembered so that ReadBack can report Partial even when the crowd reaches the snapped point.
  // For a radius of 0.5, a target 0.7 to the side of the mesh counts as off it.
  agent.offMesh_ = HorizontalDistance(target, onMesh) > agent.radius + 0.1f || std::abs(target.y - onMesh.y) > agent.height;
  agent.hasPath_ = true;
  if (!rules_.enabled) {
    Send(agent);
  } else if (!agent.requestQueued_) {
    // An agent already waiting keeps its place in line; Send reads the planned fields, so the
    // newest target is the one that goes out.
    agent.requestQueued_ = true;
    impl_->queue.push_back(&agent);
  }
  return true;
}

// The agent must have a place in the crowd, and plannedRef_ and plannedTarget_ must come from the
// current mesh.
void NavigationSystem::Send(NavMeshAgent& agent) {
  agent.requestQueued_ = false;
  agent.requestSent_ = true;
  ++pathRequests_;
  impl_->crowd->requestMoveTarget(agent.crowdIndex_, dtPolyRef(agent.plannedRef_), &agent.plannedTarget_.x);
}

void NavigationSystem::ResetPath(NavMeshAgent& agent) {
  if (impl_->crowd != nullptr && agent.crowdIndex_ >= 0) impl_->crowd->resetMoveTarget(agent.crowdIndex_);
  // Without this a waiting request would still be sent and set the agent moving again.
  std::erase(impl_->queue, &agent);
  agent.hasPath_ = false;
  agent.requestQueued_ = agent.requestSent_ = false;
  agent.status_ = NavMeshPathStatus::Complete;
}

bool NavigationSystem::PathPending(const NavMeshAgent& agent) const {
  if (agent.requestQueued_) return true;
  const dtCrowdAgent* ag = impl_->Agent(agent);
  return ag != nullptr && agent.requestSent_ &&
         (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING || ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
          ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

float NavigationSystem::RemainingDistance(const NavMeshAgent& agent) const {
  const dtCrowdAgent* ag = impl_->Agent(agent);
  if (ag == nullptr || !agent.hasPath_) return 0.0f;
  // The crowd does not know the new target yet, so the straight line to it stands in.
  if (agent.requestQueued_) return glm::distance(agent.transform().position(), agent.plannedTarget_);
  // The crowd keeps the next few corners of the straight path; past the last one the rest is
  // counted as the straight line to the path's end.
  glm::vec3 at(ag->npos[0], ag->npos[1], ag->npos[2]);
  // Corners 3 and then 4 further on, with the end 5 beyond the last, give 12. If the last corner
  // is the end itself, the final leg adds nothing.
  float total = 0.0f;
  for (int i = 0; i < ag->ncorners; ++i) {
    const glm::vec3 corner(ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1], ag->cornerVerts[i * 3 + 2]);
    total += glm::distance(at, corner);
    at = corner;
  }
  const float* end = ag->corridor.getTarget();
  return total + glm::distance(at, glm::vec3(end[0], end[1], end[2]));
}

// Marks the nearest fullAvoidanceAgents for full avoidance; AfterUpdate turns the marks into crowd
// flags. Agents without a place in the crowd use up no share.
void NavigationSystem::ApplyHordeRules() {
  auto& nearness = impl_->nearness;
  nearness.clear();
  const Transform* focus = focus_.get();
  const glm::vec3 centre = focus != nullptr ? focus->position() : glm::vec3(0.0f);
  float order = 0.0f;
  for (NavMeshAgent* agent : impl_->agents) {
    if (agent->crowdIndex_ < 0) continue;
    const float* p = impl_->crowd->getAgent(agent->crowdIndex_)->npos;
    // With no focus the key is the position in the list, so the earliest enabled come first.
    const float key = focus != nullptr ? glm::length(glm::vec3(p[0], p[1], p[2]) - centre) : order;
    order += 1.0f;
    nearness.emplace_back(key, agent);
  }
  const std::size_t full = std::min(nearness.size(), std::size_t(std::max(rules_.fullAvoidanceAgents, 0)));
  if (full < nearness.size()) {
    // Only the split matters: the nearest `full` entries land in front in no particular order,
    // which is cheaper than a sort.
    std::nth_element(nearness.begin(), nearness.begin() + std::ptrdiff_t(full), nearness.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  for (std::size_t i = 0; i < nearness.size(); ++i) nearness[i].second->fullAvoidance_ = i < full;
}

void NavigationSystem::AfterUpdate(float dt) {
  dtCrowd* crowd = impl_->crowd;
  if (crowd == nullptr) return;
  // A frame of 0.25 s moves the crowd by 0.1 s; the rest is dropped, not caught up.
  dt = std::min(dt, kMaxDeltaTime);
  if (dt <= 0.0f) return;

  if (rules_.enabled) {
    ApplyHordeRules();
    // What exceeds the limit waits for later frames: 40 requests at 16 per frame go out as 16, 16
    // and 8.
    for (int sent = 0; sent < rules_.maxRequestsPerFrame && !impl_->queue.empty(); ++sent) {
      NavMeshAgent* agent = impl_->queue.front();
      impl_->queue.pop_front();
      Send(*agent);
    }
  }
  // Settings changed since the last frame reach the crowd; unchanged agents cost a comparison.
  for (NavMeshAgent* agent : impl_->agents) {
    if (agent->crowdIndex_ < 0) continue;
    const dtCrowdAgent* ag = crowd->getAgent(agent->crowdIndex_);
    const unsigned char flags = agent->fullAvoidance_ || !rules_.enabled ? kFullFlags : kHordeFlags;
    const dtCrowdAgentParams& now = ag->params;
    // The query range follows from radius and flags, so it needs no comparison of its own.
    if (now.radius != agent->radius || now.height != agent->height || now.maxSpeed != agent->speed ||
        now.maxAcceleration != agent->acceleration || now.updateFlags != flags) {
      dtCrowdAgentParams params = now;
      params.radius = agent->radius;
      params.height = agent->height;
      params.maxSpeed = agent->speed;
      params.maxAcceleration = agent->acceleration;
      params.collisionQueryRange = agent->radius * (flags == kFullFlags ? kFullQueryRadii : kHordeQueryRadii);
      params.pathOptimizationRange = agent->radius * 30.0f;
      params.updateFlags = flags;
      crowd->updateAgentParameters(agent->crowdIndex_, &params);
    }
  }
  crowd->update(dt, nullptr);
  for (NavMeshAgent* agent : impl_->agents) ReadBack(*agent, dt);
}

// Runs after the crowd's step, as it relies on the fresh target state, position and velocity.
void NavigationSystem::ReadBack(NavMeshAgent& agent, float dt) {
  if (agent.crowdIndex_ < 0) return;
  dtCrowdAgent* ag = impl_->crowd->getEditableAgent(agent.crowdIndex_);
  if (agent.requestSent_) {
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
      agent.status_ = NavMeshPathStatus::Invalid;
    } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
      // Partial means the path ends short of the target, or the target itself was off the mesh.
      agent.status_ = ag->partial || agent.offMesh_ ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
      const float* end = ag->corridor.getTarget();
      const float left = HorizontalDistance(glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]), glm::vec3(end[0], end[1], end[2]));
      if (left <= std::max(agent.stoppingDistance, kArrivalDistance)) {
        // Arrived: stopped dead, so that it neither creeps on nor reports a speed at rest.
        impl_->crowd->resetMoveTarget(agent.crowdIndex_);
        dtVset(ag->vel, 0.0f, 0.0f, 0.0f);
        dtVset(ag->nvel, 0.0f, 0.0f, 0.0f);
        dtVset(ag->dvel, 0.0f, 0.0f, 0.0f);
        // Ends the tracking of this request, so the arrival is handled once.
        agent.requestSent_ = false;
      }
    }
  }
  agent.velocity_ = glm::vec3(ag->vel[0], ag->vel[1], ag->vel[2]);
  Transform& t = agent.transform();
  // The crowd owns the position: anything else that moved the transform since the last step is
  // overwritten.
  t.SetPosition(glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]));
  const glm::vec2 flat(agent.velocity_.x, agent.velocity_.z);
  // Below a speed of 0.01 the direction is mostly noise, so the agent keeps its facing.
  if (agent.updateRotation && glm::dot(flat, flat) > 1e-4f) {
    // Yaw about +Y with +Z forward; turned at most angularSpeed this frame.
    const glm::vec3 f = t.forward();
    const float current = std::atan2(f.x, f.z);
    const float wanted = std::atan2(flat.x, flat.y);
    // Wraps the turn to the short way round: from 170 to -170 degrees is +20, not -340. At 120
    // degrees per second and 0.1 s, 12 of those are turned this frame.
    float delta = std::remainder(wanted - current, 2.0f * glm::pi<float>());
    const float step = glm::radians(agent.angularSpeed) * dt;
    delta = std::clamp(delta, -step, step);
    t.SetRotation(glm::angleAxis(current + delta, glm::vec3(0.0f, 1.0f, 0.0f)));
  }
}

}  // namespace engine
