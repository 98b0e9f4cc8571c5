#include <gmock/gmock.h>

#include "engine/physics/heightfield_collider.h"
#include "engine/physics/mesh_collider.h"
#include "physics_fixture.h"

using engine::GameObject;
using engine::Object;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace physics_test {
namespace {

TEST_F(PhysicsTest, ADynamicBodyHittingTheGroundReportsOneCollisionWithContactsOnBothSides) {
  GameObject* ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* crate = Box("Crate", {0, 2, 0}, {1, 1, 1});
  Body(crate, 10.0f);
  ContactLog* groundLog = Log(ground);
  ContactLog* crateLog = Log(crate);
  Steps(100);
  EXPECT_THAT(journal_, UnorderedElementsAre("Ground: hit Crate", "Crate: hit Ground"));
  ASSERT_EQ(crateLog->collisions.size(), 1u);
  const engine::Collision& hit = crateLog->collisions[0];
  EXPECT_EQ(hit.gameObject, ground);
  EXPECT_EQ(hit.rigidbody, nullptr);
  ASSERT_FALSE(hit.contacts.empty());
  EXPECT_NEAR(hit.contacts[0].point.y, 0.0f, 0.1f);
  EXPECT_GT(hit.contacts[0].normal.y, 0.9f);  // from the ground towards the crate
  EXPECT_LT(hit.relativeVelocity.y, -5.0f);   // it was falling at about 6 m/s
  EXPECT_EQ(groundLog->collisions[0].rigidbody, crate->GetComponent<engine::Rigidbody>());
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
}

struct PairCase {
  const char* label;
  bool firstHasBody, firstKinematic, firstTrigger;
  bool secondHasBody, secondKinematic, secondTrigger;
  int secondLayer;
  std::vector<std::string> expected;
};

// Two boxes, the first sliding through the second (a kinematic body is moved by its transform,
// a dynamic one by its velocity, with gravity off).
TEST_F(PhysicsTest, ContactEventsFollowTheBodyTriggerAndLayerRules) {
  world_.SetLayerMasks([] {
    std::array<std::uint32_t, 32> masks;
    masks.fill(~0u);
    masks[10] &= ~(1u << 0);  // layer 10 never meets layer 0
    masks[0] &= ~(1u << 10);
    return masks;
  }());
  const PairCase cases[] = {
      {"static trigger and static solid", false, false, true, false, false, false, 0, {}},
      {"kinematic trigger through a static solid", true, true, true, false, false, false, 0,
       {"A: enter B", "B: enter A", "A: exit B", "B: exit A"}},
      {"kinematic solid through a static trigger", true, true, false, false, false, true, 0,
       {"A: enter B", "B: enter A", "A: exit B", "B: exit A"}},
      {"trigger with trigger, one on a body", true, true, true, false, false, true, 0,
       {"A: enter B", "B: enter A", "A: exit B", "B: exit A"}},
      {"kinematic solid against a static solid", true, true, false, false, false, false, 0, {}},
      {"kinematic against kinematic", true, true, false, true, true, false, 0, {}},
      {"dynamic trigger through a kinematic trigger", true, false, true, true, true, true, 0,
       {"A: enter B", "B: enter A", "A: exit B", "B: exit A"}},
      {"layers the matrix keeps apart", true, true, true, false, false, false, 10, {}},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.label);
    journal_.clear();
    GameObject* a = Box("A", {-3, 5, 0}, {1, 1, 1}, 0, c.firstTrigger);
    GameObject* b = Box("B", {0, 5, 0}, {1, 1, 1}, c.secondLayer, c.secondTrigger);
    engine::Rigidbody* body = c.firstHasBody ? Body(a, 1.0f, c.firstKinematic) : nullptr;
    if (body != nullptr) body->useGravity = false;
    if (c.secondHasBody) Body(b, 1.0f, c.secondKinematic)->useGravity = false;
    Log(a);
    Log(b);
    for (int i = 0; i < 60; ++i) {
      if (body != nullptr && c.firstKinematic) {
        a->transform().SetPosition({-3.0f + 0.1f * float(i + 1), 5, 0});
      } else if (body != nullptr) {
        body->SetVelocity({5, 0, 0});
      }
      Steps(1);
    }
    EXPECT_EQ(journal_, c.expected);
    Object::DestroyImmediate(a);
    Object::DestroyImmediate(b);
  }
}

// A trigger against the terrain or a triangle mesh is told only whether it touches: it must still
// enter when its bottom reaches the surface, stay in while it slides along it, and leave when it
// is lifted off, whichever of the two the world met first.
TEST_F(PhysicsTest, ATriggerEntersStaysInAndLeavesTheTerrainAndATriangleMesh) {
  for (const bool mesh : {false, true}) {
    for (const bool groundFirst : {true, false}) {
      SCOPED_TRACE(std::string(mesh ? "mesh" : "terrain") + (groundFirst ? ", ground made first" : ", trigger made first"));
      journal_.clear();
      GameObject* ground = nullptr;
      GameObject* sensor = nullptr;
      auto makeGround = [&] {
        ground = engine::GameObject::Create("Ground");
        if (mesh) {
          // A floor of two triangles at a height of 1 m.
          auto* floor = ground->AddComponent<engine::MeshCollider>();
          floor->vertices = {{0, 1, 0}, {20, 1, 0}, {20, 1, 20}, {0, 1, 20}};
          floor->triangles = {0, 2, 1, 0, 3, 2};
        } else {
          auto* terrain = ground->AddComponent<engine::HeightfieldCollider>();
          terrain->resolution = 5;
          terrain->size = {20, 10, 20};
          terrain->heights.assign(25, 0.1f);  // 1 m everywhere
        }
      };
      auto makeSensor = [&] {
        sensor = Box("Sensor", {6, 3, 6}, {1, 1, 1}, 0, true);
        Body(sensor, 1.0f, true);
      };
      if (groundFirst) makeGround();
      makeSensor();
      if (!groundFirst) makeGround();
      Log(sensor);
      Log(ground);
      // Down at 5 cm a step: the bottom (centre - 0.5 m) reaches the floor when the centre is at 1.5 m.
      float enteredAt = -1.0f;
      for (float y = 3.0f; y > 1.2f; y -= 0.05f) {
        sensor->transform().SetPosition({6, y, 6});
        Steps(1);
        if (enteredAt < 0.0f && !journal_.empty()) enteredAt = y;
      }
      EXPECT_NEAR(enteredAt, 1.5f, 0.06f);
      // Along the floor, half a metre a step, 20 steps: still in.
      for (int i = 1; i <= 20; ++i) {
        sensor->transform().SetPosition({6.0f + 0.5f * float(i), 1.2f, 6});
        Steps(1);
      }
      EXPECT_THAT(journal_, UnorderedElementsAre("Sensor: enter Ground", "Ground: enter Sensor"));
      journal_.clear();
      sensor->transform().SetPosition({16, 1.6f, 6});
      Steps(1);
      EXPECT_THAT(journal_, UnorderedElementsAre("Sensor: exit Ground", "Ground: exit Sensor"));
      Object::DestroyImmediate(sensor);
      Object::DestroyImmediate(ground);
    }
  }
}

TEST_F(PhysicsTest, EventsReachTheColliderObjectAndTheBodyObject) {
  GameObject* car = engine::GameObject::Create("Car");
  Body(car, 1.0f, true);
  GameObject* sensor = engine::GameObject::Create("Sensor", &car->transform());
  auto* box = sensor->AddComponent<engine::BoxCollider>();
  box->isTrigger = true;
  Log(car);
  Log(sensor);
  Box("Spawn", {0, 0, 5}, {1, 1, 1}, 0, true);
  Steps(1);
  car->transform().SetPosition({0, 0, 5});
  Steps(1);
  EXPECT_THAT(journal_, ElementsAre("Sensor: enter Spawn", "Car: enter Spawn"));
}

TEST_F(PhysicsTest, LeavingTheWorldRaisesNoExitButEventsAlreadyCollectedArrive) {
  GameObject* zombie = Box("Zombie", {0, 0, 0}, {1, 2, 1}, 0, true);
  Body(zombie, 1.0f, true);
  GameObject* first = Box("First", {0, 0, 0}, {1, 1, 1}, 0, true);
  GameObject* second = Box("Second", {0, 0, 0}, {1, 1, 1}, 0, true);
  struct Destroyer : ContactLog {
    GameObject* victim = nullptr;
    void OnTriggerEnter(engine::Collider& other) override {
      ContactLog::OnTriggerEnter(other);
      if (victim != nullptr) Object::Destroy(victim);
      victim = nullptr;
    }
  };
  auto* destroyer = zombie->AddComponent<Destroyer>();
  destroyer->journal = &journal_;
  destroyer->victim = second;
  Steps(1);
  // Second was destroyed in the first callback; its enter, collected in the same step, still came.
  EXPECT_THAT(journal_, ElementsAre("Zombie: enter First", "Zombie: enter Second"));
  journal_.clear();
  first->SetActive(false);
  Steps(3);
  EXPECT_THAT(journal_, IsEmpty());
  EXPECT_THAT(world_.OverlapSphere({0, 0, 0}, 0.5f), ElementsAre(zombie->GetComponent<engine::Collider>()));
}

TEST_F(PhysicsTest, TriggerSwitchesAndLayerChangesTakeEffectAtTheNextStep) {
  GameObject* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  floor->GetComponent<engine::BoxCollider>()->isTrigger = true;
  GameObject* ball = Box("Ball", {0, 1, 0}, {0.5f, 0.5f, 0.5f});
  Body(ball);
  Steps(30);
  EXPECT_LT(ball->transform().position().y, 0.0f);  // fell through a trigger floor
  ball->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 0});
  ball->transform().SetPosition({0, 1, 0});
  floor->GetComponent<engine::BoxCollider>()->isTrigger = false;
  floor->GetComponent<engine::BoxCollider>()->MarkChanged();
  Steps(60);
  EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.05f);  // now it stands on it

  std::array<std::uint32_t, 32> masks;
  masks.fill(~0u);
  masks[0] &= ~(1u << 3);
  masks[3] &= ~(1u << 0);
  world_.SetLayerMasks(masks);
  ball->SetLayer(3);
  Steps(30);
  EXPECT_LT(ball->transform().position().y, 0.0f);  // its new layer passes through the floor's
}


TEST_F(PhysicsTest, ACollidersExcludedLayersNeverMeetItWhateverTheMatrixSays) {
  // A kinematic sensor sweeps past a box on an excluded layer, one on another layer and a static
  // sensor that itself excludes the sweeper's layer: only the second is met.
  GameObject* sensor = Box("Sensor", {-3, 5, 0}, {1, 1, 1}, 9, true);
  sensor->GetComponent<engine::BoxCollider>()->excludeLayers = 1 << 11;
  Body(sensor, 1.0f, true);
  Log(sensor);
  Log(Box("Limb", {0, 5, 0}, {1, 1, 1}, 11));
  Log(Box("Prop", {2, 5, 0}, {1, 1, 1}, 12));
  GameObject* blind = Box("Blind", {4, 5, 0}, {1, 1, 1}, 13, true);
  blind->GetComponent<engine::BoxCollider>()->excludeLayers = 1 << 9;
  Log(blind);
  for (int i = 0; i < 100; ++i) {
    sensor->transform().SetPosition({-3.0f + 0.1f * float(i + 1), 5, 0});
    Steps(1);
  }
  const std::vector<std::string> expected = {"Sensor: enter Prop", "Prop: enter Sensor", "Sensor: exit Prop",
                                             "Prop: exit Sensor"};
  EXPECT_EQ(journal_, expected);
}

}  // namespace
}  // namespace physics_test
