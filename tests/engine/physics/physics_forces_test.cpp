/*
 * Checks how pushes, lasting forces and a hinge move a single body, by stepping the fixture's
 * world and comparing velocity or position with values worked out by hand. The force tests switch
 * gravity off so that the push alone accounts for the speed, while the hinge test needs gravity to
 * swing its box. One-off pushes are given between two steps and read after the second.
 */
#include <gmock/gmock.h>

#include "engine/physics/constant_force.h"
#include "engine/physics/hinge_joint.h"
#include "physics_fixture.h"

using engine::ForceMode;
using engine::GameObject;

namespace physics_test {
namespace {

// A free 2 kg ball with gravity off, one step after the push.
TEST_F(PhysicsTest, EachForceModeChangesVelocityAsItsUnitsSay) {
  // Force and Impulse divide by the mass, and Force and Acceleration act over the step's time,
  // giving 0.1, 0.2, 5 and 10 m/s in this order.
  const struct {
    ForceMode mode;
    float expected;  // m/s after one 0.02 s step of a 10-unit push on 2 kg
  } cases[] = {{ForceMode::Force, 10.0f / 2.0f * 0.02f},
               {ForceMode::Acceleration, 10.0f * 0.02f},
               {ForceMode::Impulse, 10.0f / 2.0f},
               {ForceMode::VelocityChange, 10.0f}};
  for (const auto& c : cases) {
    GameObject* ball = engine::GameObject::Create("Ball");
    ball->AddComponent<engine::SphereCollider>();
    engine::Rigidbody* body = Body(ball, 2.0f);
    body->useGravity = false;
    Steps(1);
    body->AddForce({10, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(body->velocity().x, c.expected, 1e-4f) << int(c.mode);
    // The next ball starts in the same place; if this one stayed, the two would overlap and
    // contact would disturb the speed.
    engine::Object::DestroyImmediate(ball);
  }
}

TEST_F(PhysicsTest, ExplosionPushFallsOffWithDistanceAndStopsAtTheRadius) {
  // The push falls off linearly: 20 * (1 - 5 / 10) = 10 halfway out. A radius of 0 means no
  // falloff, hence the full 20 at 30 m. The first ball sits slightly off the centre so that the
  // push has a direction.
  const struct {
    float distance;
    float radius;
    float expected;
  } cases[] = {{0.001f, 10.0f, 20.0f}, {5.0f, 10.0f, 10.0f}, {10.0f, 10.0f, 0.0f}, {12.0f, 10.0f, 0.0f}, {30.0f, 0.0f, 20.0f}};
  for (const auto& c : cases) {
    GameObject* ball = engine::GameObject::Create("Ball");
    ball->transform().SetPosition({c.distance, 0, 0});
    ball->AddComponent<engine::SphereCollider>();
    engine::Rigidbody* body = Body(ball, 1.0f);
    body->useGravity = false;
    Steps(1);
    body->AddExplosionForce(20.0f, {0, 0, 0}, c.radius, 0.0f, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(glm::length(body->velocity()), c.expected, 0.01f) << c.distance;
    if (c.expected > 0.0f) {
      EXPECT_GT(body->velocity().x, 0.0f);
    }
    engine::Object::DestroyImmediate(ball);
  }
  // The upwards modifier lowers the centre, so a push from the side also lifts.
  GameObject* ball = engine::GameObject::Create("Ball");
  ball->transform().SetPosition({5, 0, 0});
  ball->AddComponent<engine::SphereCollider>();
  engine::Rigidbody* body = Body(ball, 1.0f);
  body->useGravity = false;
  Steps(1);
  // The centre drops 5 m to (0, -5, 0), so the push on the ball at (5, 0, 0) runs along (5, 5, 0),
  // with equal x and y parts.
  body->AddExplosionForce(10.0f, {0, 0, 0}, 0.0f, 5.0f, ForceMode::VelocityChange);
  Steps(1);
  EXPECT_NEAR(body->velocity().x, body->velocity().y, 1e-3f);
}

TEST_F(PhysicsTest, ConstantForceAndRelativeForcePushEveryStep) {
  GameObject* rocket = engine::GameObject::Create("Rocket");
  rocket->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // forward is +X
  rocket->AddComponent<engine::SphereCollider>();
  engine::Rigidbody* body = Body(rocket, 1.0f);
  body->useGravity = false;
  auto* thrust = rocket->AddComponent<engine::ConstantForce>();
  thrust->force = {0, 1, 0};
  // Given in the body's own axes, so the turn above makes it 2 N along world +X, while force stays
  // along world +Y.
  thrust->relativeForce = {0, 0, 2};
  Steps(50);  // one second
  // 1 N on 1 kg adds 0.02 m/s a step, 1 m/s after 50; the tolerance leaves room for one step more
  // or less.
  EXPECT_NEAR(body->velocity().y, 1.0f, 0.03f);
  EXPECT_NEAR(body->velocity().x, 2.0f, 0.05f);
}

TEST_F(PhysicsTest, AHingeKeepsABodyAtItsAnchorWhileItSwings) {
  GameObject* sign = Box("Sign", {0, 5, 1}, {0.2f, 0.2f, 2.0f});
  Body(sign, 1.0f);
  auto* hinge = sign->AddComponent<engine::HingeJoint>();
  hinge->anchor = {0, 0, -1};  // the top edge, at (0, 5, 0) in the world
  hinge->axis = {1, 0, 0};
  Steps(50);
  const glm::vec3 p = sign->transform().position();
  // The box's centre starts 1 m from the anchor, and a hinge that holds keeps that distance at any
  // angle of the swing.
  EXPECT_NEAR(glm::distance(p, glm::vec3(0, 5, 0)), 1.0f, 0.05f);
  EXPECT_NEAR(p.x, 0.0f, 0.01f);  // only turns about X
  EXPECT_LT(p.y, 4.8f);           // it swung down
}

}  // namespace
}  // namespace physics_test
