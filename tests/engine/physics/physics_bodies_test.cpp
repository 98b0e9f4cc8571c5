#include <gmock/gmock.h>

#include "engine/physics/character_joint.h"
#include "engine/physics/heightfield_collider.h"
#include "engine/physics/hinge_joint.h"
#include "physics_fixture.h"

using engine::GameObject;

namespace physics_test {
namespace {

TEST_F(PhysicsTest, ABodyAndTheCollidersUnderItAreOneCompound) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* cart = engine::GameObject::Create("Cart");
  cart->transform().SetPosition({0, 3, 0});
  Body(cart, 5.0f);
  // Two feet under a body that has no collider of its own: it rests on both.
  for (float x : {-1.0f, 1.0f}) {
    GameObject* foot = engine::GameObject::Create("Foot", &cart->transform());
    foot->transform().SetLocalPosition({x, 0, 0});
    foot->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
  }
  Steps(150);
  EXPECT_NEAR(cart->transform().position().y, 0.25f, 0.05f);
  EXPECT_NEAR(cart->transform().position().x, 0.0f, 0.05f);
  EXPECT_EQ(world_.objectCount(), 2u);  // the ground and one body
}

// A collider belongs to the nearest body above it, and follows as bodies come and go under a
// body (a piece torn off a car, a limb): its own body gone, it joins the one above; made a
// trigger, it rides that body without being part of it.
TEST_F(PhysicsTest, ACollidersBodyFollowsBodiesAddedAndRemovedAboveIt) {
  GameObject* car = Box("Car", {0, 5, 0}, {2, 1, 4});
  Body(car, 100.0f)->useGravity = false;
  GameObject* plate = Box("Plate", {0, 6, 0}, {1, 0.2f, 1});
  plate->transform().SetParent(&car->transform(), true);
  auto* plateBox = plate->GetComponent<engine::BoxCollider>();
  Steps(1);
  EXPECT_EQ(world_.BodyOf(*plateBox), car->GetComponent<engine::Rigidbody>());
  EXPECT_EQ(world_.objectCount(), 1u) << "one compound";

  engine::Rigidbody* own = Body(plate, 5.0f);
  own->useGravity = false;
  Steps(1);
  EXPECT_EQ(world_.BodyOf(*plateBox), own);
  EXPECT_EQ(world_.objectCount(), 2u);

  engine::Object::DestroyImmediate(own);
  Steps(1);
  EXPECT_EQ(world_.BodyOf(*plateBox), car->GetComponent<engine::Rigidbody>());
  EXPECT_EQ(world_.objectCount(), 1u);

  plateBox->isTrigger = true;
  plateBox->MarkChanged();
  Steps(1);
  EXPECT_EQ(world_.BodyOf(*plateBox), car->GetComponent<engine::Rigidbody>());
  EXPECT_EQ(world_.objectCount(), 2u) << "the body, and the trigger riding on it";
}

// A prop standing as a static collider that is given a body in play (the car knocks it loose)
// leaves the world as a static object: one object for it, and it falls and is hit as a body.
TEST_F(PhysicsTest, AStaticColliderGivenABodyInPlayBecomesThatBodyAlone) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* barrel = Box("Barrel", {0, 2, 0}, {1, 1, 1});
  Steps(2);
  EXPECT_EQ(world_.objectCount(), 2u);
  Body(barrel, 100.0f);
  Steps(1);
  EXPECT_EQ(world_.objectCount(), 2u) << "the barrel is its body, not a body and a stale static box";
  GameObject* ball = Box("Ball", {0, 6, 0}, {0.5f, 0.5f, 0.5f});
  Body(ball, 1.0f);
  Steps(150);
  EXPECT_NEAR(barrel->transform().position().y, 0.5f, 0.05f) << "it fell onto the ground";
  EXPECT_NEAR(ball->transform().position().y, 1.25f, 0.1f) << "and the ball rests on it";
}

TEST_F(PhysicsTest, TransformsSyncBothWaysAndKinematicCanBeSwitched) {
  GameObject* crate = Box("Crate", {0, 10, 0}, {1, 1, 1});
  engine::Rigidbody* body = Body(crate, 1.0f);
  Steps(10);
  EXPECT_LT(crate->transform().position().y, 9.9f);  // physics → transform
  crate->transform().SetPosition({5, 20, 0});          // transform → physics: a teleport
  body->SetVelocity({0, 0, 0});
  Steps(1);
  EXPECT_NEAR(crate->transform().position().x, 5.0f, 1e-4f);
  EXPECT_GT(crate->transform().position().y, 19.9f);
  body->SetKinematic(true);
  Steps(20);
  EXPECT_NEAR(crate->transform().position().y, 20.0f, 0.05f);  // held where its transform is
  body->SetKinematic(false);
  Steps(20);
  EXPECT_LT(crate->transform().position().y, 19.5f);
}

TEST_F(PhysicsTest, JointsComeAndGoAtRunTime) {
  GameObject* upper = Box("Upper", {0, 5, 0}, {0.3f, 1, 0.3f});
  Body(upper, 1.0f, true);
  GameObject* lower = Box("Lower", {0, 3.8f, 0}, {0.3f, 1, 0.3f});
  engine::Rigidbody* lowerBody = Body(lower, 1.0f);
  auto* knee = lower->AddComponent<engine::CharacterJoint>();
  knee->connectedBody = upper->GetComponent<engine::Rigidbody>();
  knee->anchor = {0, 0.6f, 0};
  knee->axis = {0, 1, 0};
  knee->swingAxis = {1, 0, 0};
  Steps(100);
  EXPECT_NEAR(lower->transform().position().y, 3.8f, 0.1f);  // hangs from the upper limb
  engine::Object::Destroy(knee);
  Steps(50);
  EXPECT_LT(lower->transform().position().y, 0.0f);  // falls once the joint is gone
  EXPECT_LT(lowerBody->velocity().y, -5.0f);
}

TEST_F(PhysicsTest, ATerrainHoldsABallWhereItsHeightsSay) {
  GameObject* land = engine::GameObject::Create("Land");
  auto* terrain = land->AddComponent<engine::HeightfieldCollider>();
  terrain->resolution = 3;
  terrain->size = {20, 10, 20};
  terrain->heights = {0, 0, 0, 0, 0.5f, 0, 0, 0, 0};
  GameObject* ball = engine::GameObject::Create("Ball");
  ball->transform().SetPosition({10, 12, 10});
  ball->AddComponent<engine::SphereCollider>()->radius = 0.5f;
  Body(ball);
  Steps(5);
  engine::RaycastHit hit;
  ASSERT_TRUE(world_.Raycast({5, 20, 5}, {0, -1, 0}, hit, 100.0f, {engine::PhysicsWorld::kAllLayers, true, ball->GetComponent<engine::Rigidbody>()}));
  EXPECT_NEAR(hit.point.y, terrain->SampleHeight(5, 5), 0.05f);
  EXPECT_NEAR(terrain->SampleHeight(10, 10), 5.0f, 1e-4f);
  Steps(25);
  EXPECT_GT(ball->transform().position().y, 4.9f);  // the peak holds it up
}


// The terrain hands a shape only the cells that reach its bounds, in height too: crates dropped
// on a plain, at the foot of a cliff and on top of it come to rest on the surface under them, not
// on a cell beside them nor through it.
TEST_F(PhysicsTest, CratesComeToRestOnTheTerrainBesideACliffAndOnTopOfIt) {
  GameObject* land = engine::GameObject::Create("Land");
  auto* terrain = land->AddComponent<engine::HeightfieldCollider>();
  terrain->resolution = 17;
  terrain->size = {32, 20, 32};  // 2 m cells
  for (int z = 0; z < 17; ++z)
    for (int x = 0; x < 17; ++x) terrain->heights.push_back(x >= 10 ? 0.5f : 0.05f);  // 1 m, then 10 m from x = 20
  struct Drop {
    float x, z, ground;
  };
  const Drop drops[] = {{5, 5, 1}, {17, 9, 1}, {25, 13, 10}, {29, 27, 10}};
  std::vector<GameObject*> crates;
  for (const Drop& d : drops) {
    GameObject* crate = Box("Crate", {d.x, d.ground + 2, d.z}, {1, 1, 1});
    Body(crate, 5.0f);
    crates.push_back(crate);
  }
  Steps(120);
  for (std::size_t i = 0; i < crates.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(crates[i]->transform().position().y, drops[i].ground + 0.5f, 0.06f);
    EXPECT_NEAR(terrain->SampleHeight(drops[i].x, drops[i].z), drops[i].ground, 1e-4f);
  }
}

TEST_F(PhysicsTest, ABodyThatMaySleepIsPutToSleepStaysPutAndWakesWhenStruck) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
  engine::Rigidbody* body = Body(crate, 10.0f);
  body->sleepThreshold = 0.3f;
  GameObject* keg = Box("Keg", {5, 0.5f, 0}, {1, 1, 1});
  engine::Rigidbody* awake = Body(keg, 10.0f);  // a threshold of 0: never sleeps
  Steps(5);
  body->Sleep();
  awake->Sleep();
  Steps(1);
  EXPECT_TRUE(body->IsSleeping());
  EXPECT_FALSE(awake->IsSleeping());
  const glm::vec3 rested = crate->transform().position();
  const std::uint64_t version = crate->transform().version();
  Steps(50);
  EXPECT_TRUE(body->IsSleeping());
  EXPECT_EQ(crate->transform().version(), version) << "a sleeping body's pose is not rewritten";
  EXPECT_EQ(crate->transform().position(), rested);

  // Something falling on it wakes it, and it moves again.
  GameObject* brick = Box("Brick", {0, 3, 0}, {0.5f, 0.5f, 0.5f});
  engine::Rigidbody* falling = Body(brick, 50.0f);
  falling->sleepThreshold = 0.3f;  // else the pile it makes could never sleep
  falling->SetVelocity({0, -6, 0});
  Steps(20);
  EXPECT_FALSE(body->IsSleeping());
  // A force on a sleeping body wakes it too.
  Steps(200);
  ASSERT_TRUE(body->IsSleeping()) << "left alone it falls asleep by itself";
  body->AddForce({0, 0, 4000});
  Steps(5);
  EXPECT_FALSE(body->IsSleeping());
  EXPECT_GT(crate->transform().position().z, rested.z + 0.01f);
}

}  // namespace
}  // namespace physics_test
