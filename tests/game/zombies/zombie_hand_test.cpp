// A zombie's hand hooks onto the car it hits with a hinge for a whole number of seconds from 3 to
// 9, then lets go, and never hooks twice; anything but the car is not grabbed.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/collision.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"
#include "game/zombies/zombie_hand.h"

namespace {

struct Hit {
  engine::GameObject* object;
  engine::Collision collision;
};

Hit Thing(int layer) {
  engine::GameObject* go = engine::GameObject::Create("Thing");
  go->SetLayer(layer);
  auto* body = go->AddComponent<engine::Rigidbody>();
  body->isKinematic = true;
  engine::Collision collision;
  collision.gameObject = go;
  collision.rigidbody = body;
  return {go, collision};
}

engine::GameObject* Hand() {
  engine::GameObject* go = engine::GameObject::Create("Hand");
  go->AddComponent<engine::Rigidbody>()->isKinematic = true;
  go->AddComponent<game::ZombieHand>();
  return go;
}

TEST(ZombieHand, HooksOntoTheCarOnceForAWholeNumberOfSecondsFromThreeToNine) {
  engine::Runtime runtime;
  runtime.random().InitState(5);
  std::set<int> holds;
  for (int n = 0; n < 60; ++n) {
    engine::GameObject* hand = Hand();
    engine::Ref<game::ZombieHand> grip = hand->GetComponent<game::ZombieHand>();
    Hit car = Thing(game::ZombieHand::kCarLayer);
    grip->OnCollisionEnter(car.collision);
    grip->OnCollisionEnter(car.collision);
    ASSERT_EQ(hand->GetComponents<engine::HingeJoint>().size(), 1u) << "one hook only";
    EXPECT_EQ(hand->GetComponent<engine::HingeJoint>()->connectedBody.get(), car.collision.rigidbody);
    int frames = 0;
    while (hand->GetComponent<engine::HingeJoint>() != nullptr && frames < 1000) {
      runtime.RunFrames(1, 0.02);
      ++frames;
    }
    EXPECT_FALSE(grip) << "the hand's behaviour goes with the hinge";
    holds.insert((frames + 25) / 50);  // whole seconds, give or take the frame the removal lands in
    engine::Object::Destroy(hand);
    engine::Object::Destroy(car.object);
    runtime.RunFrames(1, 0.02);
  }
  EXPECT_EQ(holds, (std::set<int>{3, 4, 5, 6, 7, 8, 9}));
}

TEST(ZombieHand, GrabsNothingButTheCar) {
  engine::Runtime runtime;
  engine::GameObject* hand = Hand();
  Hit prop = Thing(12);
  hand->GetComponent<game::ZombieHand>()->OnCollisionEnter(prop.collision);
  EXPECT_EQ(hand->GetComponent<engine::HingeJoint>(), nullptr);
  EXPECT_FALSE(hand->GetComponent<game::ZombieHand>()->triggered);
}

}  // namespace
