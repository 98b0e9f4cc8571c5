// What a single agent does on a baked floor: walking around an obstacle, the path status for
// reachable, off-mesh, unreachable and missing destinations, stopping, and being disabled.
#include <glm/geometric.hpp>

#include <cmath>

#include "nav_fixture.h"

namespace nav_test {
namespace {

using engine::NavMeshPathStatus;

// The wall is 2 m thick and centred on the origin, so its faces lie at x = -1 and 1 and its ends
// at z = -10 and 10. The straight line from (-8, 0) to (8, 0) runs through its middle, so the
// agent has to leave z = 0 by more than 10 m to get past.
TEST_F(NavTest, AgentWalksAroundABoxToItsDestination) {
  Floor();
  // A wall across the straight line from start to goal, 20 m long, leaving the floor's sides open.
  Box("Wall", 0.0f, 0.0f, glm::vec3(2.0f, 2.0f, 20.0f), 2.0f);
  ASSERT_TRUE(Bake());
  engine::NavMeshAgent* agent = Agent(glm::vec3(-8.0f, 0.0f, 0.0f));
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination(glm::vec3(8.0f, 0.0f, 0.0f)));
  float widest = 0.0f;
  // Stops once the agent has a path and stands still, or after 1800 frames. The velocity is also
  // zero before the first step, so i > 10 keeps the loop from ending before the agent has set off.
  for (int i = 0; i < 60 * 30 && !(agent->hasPath() && !agent->pathPending() && agent->velocity() == glm::vec3(0.0f) && i > 10); ++i) {
    Frames(1);
    const glm::vec3 p = agent->transform().position();
    widest = std::max(widest, std::abs(p.z));
    // Never inside the wall (its half width plus the agent's radius).
    if (std::abs(p.z) < 10.0f) {
      // 1.0 is half the wall's thickness; the centre must stay a radius further out, less 0.1 m of
      // tolerance.
      EXPECT_GT(std::abs(p.x), 1.0f + agent->radius - 0.1f) << "frame " << i;
    }
  }
  const glm::vec3 end = agent->transform().position();
  // Measured on the ground plane only; the height has its own, looser check on the next line.
  EXPECT_LT(glm::distance(glm::vec2(end.x, end.z), glm::vec2(8.0f, 0.0f)), 0.2f);
  EXPECT_NEAR(end.y, 0.0f, 0.3f);
  EXPECT_GT(widest, 10.0f) << "it went round the wall's end";
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Complete);
  EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
  EXPECT_NEAR(agent->remainingDistance(), 0.0f, 0.2f);
}

TEST_F(NavTest, AgentWithoutPathReportsCompleteAndStandsStill) {
  Floor();
  ASSERT_TRUE(Bake());
  engine::NavMeshAgent* agent = Agent(glm::vec3(2.0f, 0.0f, 3.0f));
  Frames(30);
  EXPECT_FALSE(agent->hasPath());
  EXPECT_FALSE(agent->pathPending());
  // Complete is also the status of an agent that was never given a path, so it does not by itself
  // mean that a destination was reached.
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Complete);
  EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
  EXPECT_EQ(agent->remainingDistance(), 0.0f);
  const glm::vec3 p = agent->transform().position();
  EXPECT_NEAR(p.x, 2.0f, 1e-3f);
  EXPECT_NEAR(p.z, 3.0f, 1e-3f);
}

TEST_F(NavTest, AgentIsSnappedOntoTheMeshWhenEnabled) {
  Floor();
  ASSERT_TRUE(Bake());
  // Starts 1.5 m above the floor, near enough to be placed on the mesh, and one frame brings the
  // object down to it.
  engine::NavMeshAgent* agent = Agent(glm::vec3(1.0f, 1.5f, 1.0f));
  ASSERT_TRUE(agent->isOnNavMesh());
  Frames(1);
  EXPECT_NEAR(agent->transform().position().y, 0.0f, 0.3f);
}

TEST_F(NavTest, VelocityIsZeroAtRestAndBoundedBySpeedWhileWalking) {
  Floor();
  ASSERT_TRUE(Bake());
  engine::NavMeshAgent* agent = Agent(glm::vec3(-5.0f, 0.0f, 0.0f));
  agent->speed = 2.0f;
  ASSERT_TRUE(agent->SetDestination(glm::vec3(5.0f, 0.0f, 0.0f)));
  // The goal is 10 m away at 2 m/s, a walk of at least 5 s, so the agent is still on its way when
  // its speed is measured.
  Frames(60);
  const float moving = glm::length(agent->velocity());
  EXPECT_GT(moving, 1.0f);
  EXPECT_LE(moving, 2.0f + 1e-3f);
  EXPECT_GT(agent->transform().forward().x, 0.9f) << "turned to face where it walks";
  RunUntilArrived(*agent, 20.0f);
  EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
  const glm::vec3 rest = agent->transform().position();
  // Runs on after arrival to show that the agent neither drifts nor jitters around its goal.
  Frames(60);
  EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
  EXPECT_LT(glm::distance(agent->transform().position(), rest), 1e-4f);
}

TEST_F(NavTest, DestinationOffTheMeshGivesPartialPathToTheEdge) {
  Floor();
  ASSERT_TRUE(Bake());
  engine::NavMeshAgent* agent = Agent(glm::vec3(10.0f, 0.0f, 0.0f));
  // 5 m past the floor's edge at x = 20.
  ASSERT_TRUE(agent->SetDestination(glm::vec3(25.0f, 0.0f, 0.0f)));
  RunUntilArrived(*agent, 20.0f);
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Partial);
  const glm::vec3 end = agent->transform().position();
  // The agent's centre stops a little short of the floor's edge at x = 20, hence a range instead
  // of an exact point.
  EXPECT_GT(end.x, 18.5f);
  EXPECT_LT(end.x, 20.0f);
}

TEST_F(NavTest, DestinationOnAnUnreachableIslandGivesPartial) {
  Floor();
  // The island covers x from 30 to 40, which leaves a 10 m gap after the floor's edge at 20.
  Box("Island", 35.0f, 0.0f, glm::vec3(10.0f, 1.0f, 10.0f));
  ASSERT_TRUE(Bake());
  engine::NavMeshAgent* agent = Agent(glm::vec3(10.0f, 0.0f, 0.0f));
  // The island is on the mesh, so the request is taken; the path ends on the near floor.
  ASSERT_TRUE(agent->SetDestination(glm::vec3(35.0f, 0.0f, 0.0f)));
  RunUntilArrived(*agent, 20.0f);
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Partial);
  EXPECT_LT(agent->transform().position().x, 20.0f);
}

TEST_F(NavTest, DestinationFarFromAnyMeshIsRefusedAsInvalid) {
  Floor();
  ASSERT_TRUE(Bake());
  engine::NavMeshAgent* agent = Agent(glm::vec3(0.0f, 0.0f, 0.0f));
  // 100 m above the floor there is no mesh close enough to stand in for the point, so the request
  // is refused, unlike the one 5 m past the edge, which gives a partial path. The Invalid status
  // stays until ResetPath clears it.
  EXPECT_FALSE(agent->SetDestination(glm::vec3(0.0f, 100.0f, 0.0f)));
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Invalid);
  Frames(10);
  EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
  agent->ResetPath();
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Complete);
}

TEST_F(NavTest, DisabledAgentStopsAndLeavesItsObjectWhereItIs) {
  Floor();
  ASSERT_TRUE(Bake());
  engine::NavMeshAgent* agent = Agent(glm::vec3(-10.0f, 0.0f, 0.0f));
  ASSERT_TRUE(agent->SetDestination(glm::vec3(10.0f, 0.0f, 0.0f)));
  Frames(60);
  // Makes sure the agent was really walking, over 1 m from its start, when it is disabled.
  ASSERT_GT(agent->transform().position().x, -9.0f);
  agent->SetEnabled(false);
  // Taken after disabling, so the exact comparison below covers the 120 frames in which nothing
  // may move the object.
  const glm::vec3 left = agent->transform().position();
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_EQ(nav_.agentCount(), 0);
  // A disabled agent has left the navigation system's count and is off the mesh, so it takes no
  // destination.
  EXPECT_FALSE(agent->SetDestination(glm::vec3(0.0f)));
  Frames(120);
  EXPECT_EQ(agent->transform().position(), left);
  EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
  // Enabled again it joins the crowd where it was left, with no path.
  agent->SetEnabled(true);
  EXPECT_TRUE(agent->isOnNavMesh());
  // The destination set before disabling is not resumed; the caller has to set it again.
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Complete);
  Frames(10);
  EXPECT_LT(glm::distance(agent->transform().position(), left), 0.05f);
}

// The agent is created before there is a mesh and refuses destinations until then. No frame runs
// between Bake and the checks, so baking itself puts the waiting agent on the mesh.
TEST_F(NavTest, AgentsJoinAMeshThatArrivesLater) {
  Floor();
  engine::NavMeshAgent* agent = Agent(glm::vec3(0.0f, 0.0f, 0.0f));
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination(glm::vec3(5.0f, 0.0f, 0.0f)));
  ASSERT_TRUE(Bake());
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_TRUE(agent->SetDestination(glm::vec3(5.0f, 0.0f, 0.0f)));
}

TEST_F(NavTest, OneLongFrameMovesAnAgentNoFurtherThanTheClampedStep) {
  Floor();
  ASSERT_TRUE(Bake());
  engine::NavMeshAgent* agent = Agent(glm::vec3(-10.0f, 0.0f, 0.0f));
  // With such an acceleration the agent is at full speed well within the 30 frames, so the long
  // step is tested at the most it could cover.
  agent->acceleration = 1000.0f;
  ASSERT_TRUE(agent->SetDestination(glm::vec3(10.0f, 0.0f, 0.0f)));
  Frames(30);
  const glm::vec3 before = agent->transform().position();
  // Calls the system directly with a 5 s step. Unclamped, that would carry the agent up to 5 *
  // speed metres; the bound below allows speed * kMaxDeltaTime.
  nav_.AfterUpdate(5.0f);
  const float moved = glm::distance(agent->transform().position(), before);
  EXPECT_GT(moved, 0.0f);
  EXPECT_LE(moved, agent->speed * engine::NavigationSystem::kMaxDeltaTime + 1e-3f);
}

}  // namespace
}  // namespace nav_test
