// The horde rules: avoidance for the agents nearest the focus only, no new path for a destination
// that barely moved, and a cap on the paths handed to the crowd per frame; and a horde that still
// gets where it is sent.
#include <glm/geometric.hpp>

#include <algorithm>
#include <vector>

#include "engine/core/random.h"
#include "nav_fixture.h"

namespace nav_test {
namespace {

TEST_F(NavTest, OnlyTheAgentsNearestTheFocusGetFullAvoidance) {
  Floor();
  ASSERT_TRUE(Bake());
  engine::GameObject* camera = engine::GameObject::Create("CameraTarget");
  camera->transform().SetPosition(glm::vec3(15.0f, 0.0f, 15.0f));
  // The focus is set once, as a transform; the second half of the test only moves that transform,
  // so the system has to read its position again as frames run.
  nav_.SetFocus(&camera->transform());
  nav_.hordeRules().fullAvoidanceAgents = 5;
  std::vector<engine::NavMeshAgent*> agents;
  // Agent i stands at x = z = -15 + i, so agent 25 is at 10 and agent 29 at 14, the closest to the
  // focus at 15.
  for (int i = 0; i < 30; ++i) agents.push_back(Agent(glm::vec3(-15.0f + float(i), 0.0f, -15.0f + float(i))));
  Frames(1);
  // The nearest are the last five along the diagonal.
  for (int i = 0; i < 30; ++i) EXPECT_EQ(agents[std::size_t(i)]->fullAvoidance(), i >= 25) << i;

  // With the focus on agent 0 the choice must flip to agents 0 to 4, and the five chosen before
  // must lose full avoidance.
  camera->transform().SetPosition(glm::vec3(-15.0f, 0.0f, -15.0f));
  Frames(1);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(agents[std::size_t(i)]->fullAvoidance(), i < 5) << i;
}

TEST_F(NavTest, DestinationThatMovedALittleKeepsItsPath) {
  Floor();
  ASSERT_TRUE(Bake());
  engine::NavMeshAgent* agent = Agent(glm::vec3(-2.0f, 0.0f, 0.0f));
  ASSERT_TRUE(agent->SetDestination(glm::vec3(3.0f, 0.0f, 0.0f)));
  Frames(1);
  EXPECT_EQ(nav_.pathRequestCount(), 1u);
  // A shift of 0.3 m still returns true, but no request is added and destination() keeps reporting
  // the old point.
  ASSERT_TRUE(agent->SetDestination(glm::vec3(3.3f, 0.0f, 0.0f)));
  Frames(1);
  EXPECT_EQ(nav_.pathRequestCount(), 1u);
  EXPECT_EQ(agent->destination(), glm::vec3(3.0f, 0.0f, 0.0f));
  // This is 2 m from the destination that was kept, far enough to ask for a new path.
  ASSERT_TRUE(agent->SetDestination(glm::vec3(3.0f, 0.0f, 2.0f)));
  Frames(1);
  EXPECT_EQ(nav_.pathRequestCount(), 2u);

  // Without the horde rules every call is a new path.
  nav_.hordeRules().enabled = false;
  // Only 0.1 m from the last destination, less than the shift ignored above, yet it is counted at
  // once, with no frame run in between.
  ASSERT_TRUE(agent->SetDestination(glm::vec3(3.0f, 0.0f, 2.1f)));
  EXPECT_EQ(nav_.pathRequestCount(), 3u);
}

TEST_F(NavTest, PathRequestsReachTheCrowdAFewPerFrameOldestFirst) {
  Floor();
  ASSERT_TRUE(Bake());
  nav_.hordeRules().maxRequestsPerFrame = 8;
  std::vector<engine::NavMeshAgent*> agents;
  for (int i = 0; i < 20; ++i) agents.push_back(Agent(glm::vec3(-10.0f + float(i), 0.0f, -10.0f)));
  for (auto* agent : agents) ASSERT_TRUE(agent->SetDestination(glm::vec3(0.0f, 0.0f, 10.0f)));
  for (auto* agent : agents) EXPECT_TRUE(agent->pathPending());
  Frames(1);
  EXPECT_EQ(nav_.pathRequestCount(), 8u);
  EXPECT_LT(agents[0]->transform().position().z, -10.0f + 0.5f);
  const glm::vec3 waiting = agents[19]->transform().position();
  // Agent 19 started at x = -10 + 19 = 9. Height is left out of the comparison, so only sideways
  // movement counts.
  EXPECT_LT(glm::distance(glm::vec2(waiting.x, waiting.z), glm::vec2(9.0f, -10.0f)), 0.01f) << "still waiting for its path";
  // At 8 a frame the 20 requests go out as 8, 8 and 4, so two more frames finish them.
  Frames(2);
  EXPECT_EQ(nav_.pathRequestCount(), 20u);
}

TEST_F(NavTest, HordeChasingAMovingTargetClosesIn) {
  Floor();
  // The rock spans z from 3.5 to 6.5, between the agents' starting band (z from -18 to -8) and the
  // target's line at z = 14.
  Box("Rock", 0.0f, 5.0f, glm::vec3(3.0f, 2.0f, 3.0f), 2.0f);
  ASSERT_TRUE(Bake());
  engine::Random random(12345);
  std::vector<engine::NavMeshAgent*> agents;
  for (int i = 0; i < 60; ++i) {
    agents.push_back(Agent(glm::vec3(random.Range(-18.0f, 18.0f), 0.0f, random.Range(-18.0f, -8.0f))));
    agents.back()->radius = 0.4f;
  }
  engine::GameObject* target = engine::GameObject::Create("Target");
  nav_.SetFocus(&target->transform());
  nav_.hordeRules().fullAvoidanceAgents = 10;
  // Everything is captured by reference, so each call measures current positions; the target must
  // be placed before the starting value is taken.
  auto meanDistance = [&] {
    float sum = 0.0f;
    for (auto* agent : agents) sum += glm::distance(agent->transform().position(), target->transform().position());
    return sum / float(agents.size());
  };
  target->transform().SetPosition(glm::vec3(-10.0f, 0.0f, 14.0f));
  const float start = meanDistance();
  for (int frame = 0; frame < 60 * 12; ++frame) {
    // It drives across the far side at 2 m/s.
    target->transform().SetPosition(glm::vec3(-10.0f + 2.0f * float(frame) / 60.0f * 0.5f, 0.0f, 14.0f));
    // The target shifts only centimetres a frame, so these repeated calls lean on the rule that
    // small moves keep the path.
    for (auto* agent : agents) agent->SetDestination(target->transform().position());
    Frames(1);
  }
  // The bound scales with the random start: a mean of 30 m would have to fall below 10.5 m. It
  // stays well above zero because 60 agents cannot all stand on one point.
  EXPECT_LT(meanDistance(), start * 0.35f);
  for (auto* agent : agents) {
    const glm::vec3 p = agent->transform().position();
    // Both axes must be within the 1.5 m half size to fail, so an agent passing beside the rock is
    // fine. Only its centre is tested, not its radius.
    EXPECT_FALSE(std::abs(p.x) < 1.5f && std::abs(p.z - 5.0f) < 1.5f) << "inside the rock";
  }
}

}  // namespace
}  // namespace nav_test
