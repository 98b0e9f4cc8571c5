// The real car running a zombie over: the push follows the car's signed speed, so a car driving on
// throws the body away, a reversing one pulls it toward itself and a standing one kills without a
// push; the car's own large trigger never kills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/vehicle/car_drive_fixture.h"
#include "game/zombies/zombie.h"

namespace {

// A zombie with a body the physics world moves, standing in front of or behind the car.
game::Zombie& ZombieAt(const glm::vec3& at) {
  engine::GameObject* go = engine::GameObject::Create("Zombie");
  go->SetActive(false);
  go->SetLayer(10);
  go->transform().SetPosition(at);
  go->AddComponent<engine::CapsuleCollider>()->isTrigger = true;
  auto* body = go->AddComponent<engine::Rigidbody>();
  body->useGravity = false;
  body->mass = 70.0f;
  auto* zombie = go->AddComponent<game::Zombie>();
  zombie->rb = body;
  zombie->sounds.emplace_back();
  zombie->bloods.emplace_back();
  go->SetActive(true);
  return *zombie;
}

engine::Collider* CarCollider(engine::GameObject& car, bool trigger) {
  for (engine::BoxCollider* box : car.GetComponents<engine::BoxCollider>())
    if (box->isTrigger == trigger) return box;
  return nullptr;
}

TEST(ZombieRam, TheCarsSignedSpeedThrowsThePushAwayOrPullsTheBodyIn) {
  struct Case {
    const char* what;
    const char* key;  // held for a second before the contact, none for a car at rest
    int away;         // +1 thrown away from the car, -1 pulled toward it, 0 left still
  };
  const std::vector<Case> cases = {
      {"driving on", "w", +1},
      {"reversing", "s", -1},
      {"standing", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vehicle_test::DriveBench bench;
    if (c.key != nullptr) {
      bench.Key(c.key, true);
      bench.Seconds(1.0);
      bench.Key(c.key, false);
    } else {
      bench.Seconds(1.0);
    }
    const glm::vec3 car = bench.car().transform().position();
    const glm::vec3 side = bench.car().transform().right();
    game::Zombie& zombie = ZombieAt(car + side * 3.0f + glm::vec3(0.0f, 1.0f, 0.0f));
    engine::Collider* solid = CarCollider(bench.car(), false);
    ASSERT_NE(solid, nullptr);
    const float speed = bench.control().GetSpeed();
    if (c.away != 0) {
      ASSERT_GT(std::abs(speed), 0.5f);
    }
    zombie.OnTriggerEnter(*solid);
    ASSERT_TRUE(zombie.triggered);
    bench.Steps(1);
    const glm::vec3 velocity = zombie.rb->velocity();
    const float outward = glm::dot(velocity, side);
    if (c.away == 0) {
      EXPECT_NEAR(glm::length(velocity), 0.0f, 0.05f) << "killed without a push";
    } else {
      EXPECT_GT(outward * float(c.away), 0.1f) << "speed " << speed << ", velocity along the side " << outward;
    }
  }
}

TEST(ZombieRam, TheCarsOwnTriggerNeverKills) {
  vehicle_test::DriveBench bench;
  game::Zombie& zombie = ZombieAt(bench.car().transform().position() + glm::vec3(2.0f, 1.0f, 0.0f));
  engine::Collider* trigger = CarCollider(bench.car(), true);
  ASSERT_NE(trigger, nullptr);
  zombie.OnTriggerEnter(*trigger);
  EXPECT_FALSE(zombie.triggered);
}

}  // namespace
