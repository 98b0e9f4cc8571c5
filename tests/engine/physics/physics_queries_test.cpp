#include <gmock/gmock.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/heightfield_collider.h"
#include "engine/physics/mesh_collider.h"
#include "physics_fixture.h"

using engine::Collider;
using engine::GameObject;
using testing::ElementsAre;

namespace physics_test {
namespace {

Collider* C(GameObject* g) { return g->GetComponent<Collider>(); }

TEST_F(PhysicsTest, OverlapsListCollidersInCreationOrderWithTriggersAndLayerMasks) {
  GameObject* far = Box("Far", {1.8f, 0, 0}, {1, 1, 1});
  GameObject* trigger = Box("Trigger", {0, 0, 0}, {1, 1, 1}, 0, true);
  GameObject* other = Box("OtherLayer", {-1, 0, 0}, {1, 1, 1}, 5);
  GameObject* body = Box("Body", {0, 1.2f, 0}, {1, 1, 1});
  Body(body, 1.0f, true);
  Box("Outside", {10, 0, 0}, {1, 1, 1});
  Steps(1);
  EXPECT_THAT(world_.OverlapSphere({0, 0, 0}, 1.5f), ElementsAre(C(far), C(trigger), C(other), C(body)));
  EXPECT_THAT(world_.OverlapSphere({0, 0, 0}, 1.5f, 1u << 5), ElementsAre(C(other)));
  // A thin box turned 90° about Y reaches along Z, not X.
  const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  EXPECT_THAT(world_.OverlapBox({0, 0, 0}, {3, 0.2f, 0.2f}, glm::quat(1, 0, 0, 0)), ElementsAre(C(far), C(trigger), C(other)));
  EXPECT_THAT(world_.OverlapBox({0, 0, 0}, {3, 0.2f, 0.2f}, turned), ElementsAre(C(trigger)));
}

TEST_F(PhysicsTest, OverlapsIntoAListGiveTheSameAnswersAndDropTheLastOnes) {
  GameObject* near = Box("Near", {0, 0, 0}, {1, 1, 1});
  GameObject* side = Box("Side", {0, 0, 4}, {1, 1, 1}, 5);
  Steps(1);
  std::vector<Collider*> found = {C(side), C(side), C(side)};
  world_.OverlapSphere({0, 0, 4}, 0.6f, found);
  EXPECT_THAT(found, ElementsAre(C(side)));
  world_.OverlapBox({0, 0, 2}, {0.2f, 0.2f, 2.5f}, glm::quat(1, 0, 0, 0), found, ~(1u << 5));
  EXPECT_THAT(found, ElementsAre(C(near)));
  world_.OverlapSphere({20, 0, 0}, 1.0f, found);
  EXPECT_TRUE(found.empty());
  world_.OverlapSphere({0, 0, 2}, 2.5f, found);
  EXPECT_EQ(found, world_.OverlapSphere({0, 0, 2}, 2.5f));
}

TEST_F(PhysicsTest, RaysAndSphereCastsFindTheNearestWithFilters) {
  GameObject* wall = Box("Wall", {0, 0, 10}, {4, 4, 1});
  GameObject* gate = Box("Gate", {0, 0, 5}, {4, 4, 0.2f}, 0, true);
  GameObject* car = Box("Car", {0, 0, 0}, {1, 1, 1});
  engine::Rigidbody* carBody = Body(car, 1.0f, true);
  Steps(1);
  engine::RaycastHit hit;
  ASSERT_TRUE(world_.Raycast({0, 0, 2}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, C(gate));
  EXPECT_NEAR(hit.distance, 2.9f, 0.01f);
  engine::PhysicsWorld::QueryFilter solidOnly;
  solidOnly.includeTriggers = false;
  ASSERT_TRUE(world_.Raycast({0, 0, 2}, {0, 0, 1}, hit, 100.0f, solidOnly));
  EXPECT_EQ(hit.collider, C(wall));
  EXPECT_NEAR(hit.point.z, 9.5f, 0.01f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_FALSE(world_.Raycast({0, 0, 2}, {0, 0, 1}, hit, 2.0f));

  engine::PhysicsWorld::QueryFilter notTheCar;
  notTheCar.ignoreBody = carBody;
  ASSERT_TRUE(world_.SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 100.0f, notTheCar));
  EXPECT_EQ(hit.collider, C(gate));
  EXPECT_NEAR(hit.distance, 4.4f, 0.02f);
  // Without the filter the cast starts inside the car's own box and reports it.
  GameObject* post = Box("Post", {0, 0, -5}, {1, 1, 1});
  Steps(1);
  ASSERT_TRUE(world_.SphereCast({0, 0, 0}, 0.25f, {0, 0, -1}, hit, 100.0f, notTheCar));
  EXPECT_EQ(hit.collider, C(post));
}

// The wheels' casts onto terrain and road meshes are solved triangle by triangle: a sphere lands
// where the ground is, on a slope it touches the slope below its side, and it finds the nearer of
// the ground and a box on it.
TEST_F(PhysicsTest, SphereCastsMeetTerrainAndMeshesWhereTheirSurfacesAre) {
  GameObject* land = GameObject::Create("Land");
  auto* terrain = land->AddComponent<engine::HeightfieldCollider>();
  terrain->resolution = 3;
  terrain->size = {20, 10, 20};
  terrain->heights.assign(9, 0.2f);  // flat, 2 m up
  // A ramp rising 1 in 2 along +x, from x = 30 to 40.
  GameObject* rampObject = GameObject::Create("Ramp");
  auto* ramp = rampObject->AddComponent<engine::MeshCollider>();
  ramp->vertices = {{30, 0, 0}, {40, 5, 0}, {40, 5, 10}, {30, 0, 10}};
  ramp->triangles = {0, 1, 2, 0, 2, 3};
  GameObject* crate = Box("Crate", {15, 2.5f, 15}, {1, 1, 1});
  Steps(1);
  engine::RaycastHit hit;
  const float r = 0.4f;

  ASSERT_TRUE(world_.SphereCast({7, 10, 3}, r, {0, -1, 0}, hit, 20.0f));
  EXPECT_EQ(hit.collider, terrain);
  EXPECT_NEAR(hit.distance, 10.0f - 2.0f - r, 2e-3f);
  EXPECT_NEAR(hit.point.y, 2.0f, 2e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

  // Over x = 35 the ramp stands 2.5 m high; its normal leans back by atan(1/2), and the sphere's
  // lowest point it touches lies up the slope's fall, so the centre stops r / cos higher.
  const glm::vec3 slopeNormal = glm::normalize(glm::vec3(-0.5f, 1.0f, 0.0f));
  ASSERT_TRUE(world_.SphereCast({35, 10, 5}, r, {0, -1, 0}, hit, 20.0f));
  EXPECT_EQ(hit.collider, ramp);
  EXPECT_NEAR(hit.distance, 10.0f - 2.5f - r / slopeNormal.y, 2e-3f);
  EXPECT_LT(glm::distance(hit.normal, slopeNormal), 1e-3f);

  ASSERT_TRUE(world_.SphereCast({15, 10, 15}, r, {0, -1, 0}, hit, 20.0f));
  EXPECT_EQ(hit.collider, crate->GetComponent<Collider>()) << "the box on the ground is nearer";
  EXPECT_NEAR(hit.distance, 10.0f - 3.0f - r, 0.02f);
  EXPECT_FALSE(world_.SphereCast({7, 10, 3}, r, {0, -1, 0}, hit, 7.0f)) << "short of the ground";
}

}  // namespace
}  // namespace physics_test
