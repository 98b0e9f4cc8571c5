// A runtime with a physics world at a 0.02 s step, and small builders for the objects the physics
// tests place: static boxes, bodies with one collider, triggers; plus a behaviour that notes the
// contact callbacks it receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace physics_test {

// Both kinds of contact add a text line, but only collisions also keep a copy of the contact
// itself, so tests can look at its details afterwards.
class ContactLog : public engine::Behaviour {
 public:
  // Not owned. While it is null, Note drops the text, though collisions still fills up.
  std::vector<std::string>* journal = nullptr;
  std::vector<engine::Collision> collisions;
  void OnTriggerEnter(engine::Collider& other) override { Note("enter " + other.name()); }
  void OnTriggerExit(engine::Collider& other) override { Note("exit " + other.name()); }
  void OnCollisionEnter(const engine::Collision& c) override {
    collisions.push_back(c);
    Note("hit " + c.gameObject->name());
  }

 private:
  // The receiver's name comes first because several logs may write to one journal, whose order is
  // then the order of the callbacks across objects.
  void Note(const std::string& what) {
    if (journal != nullptr) journal->push_back(name() + ": " + what);
  }
};

class PhysicsTest : public testing::Test {
 protected:
  PhysicsTest() {
    runtime_.time().fixedDeltaTime = 0.02f;
    runtime_.time().maximumDeltaTime = 0.1f;
    runtime_.AddSubsystem(&world_);
  }
  // Members are destroyed after this body runs, world_ before runtime_, so the runtime must let go
  // of its pointer to the world here.
  ~PhysicsTest() override { runtime_.RemoveSubsystem(&world_); }

  // A frame lasts as long as one fixed step, so n counts physics steps too: 50 make one second.
  void Steps(int n) { runtime_.RunFrames(n, 0.02); }

  // Gives a collider without a rigidbody; pass the result to Body for one. The size is in full
  // edge lengths, so 0.2 along z at z = 5 starts at z = 4.9.
  engine::GameObject* Box(const std::string& name, const glm::vec3& at, const glm::vec3& size, int layer = 0,
                          bool trigger = false) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform().SetPosition(at);
    go->SetLayer(layer);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return go;
  }
  engine::Rigidbody* Body(engine::GameObject* go, float mass = 1.0f, bool kinematic = false) {
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->mass = mass;
    body->SetKinematic(kinematic);
    return body;
  }
  ContactLog* Log(engine::GameObject* go) {
    auto* log = go->AddComponent<ContactLog>();
    log->journal = &journal_;
    return log;
  }

  engine::Runtime runtime_;
  engine::PhysicsWorld world_;
  std::vector<std::string> journal_;
};

}  // namespace physics_test
