// CrowdDirector: sends every walker under its object after one target, so a test scene shows a
// horde chasing something that moves, and turns the one nearest the target into a ragdoll with a
// push when the player presses `ragdollKey`. Each walker needs a NavMeshAgent; an Animator on it
// gets "State" 0 (standing), 1 (walking) or 2 (running) from how fast the agent goes, and 5
// (attacking) once it has caught up.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace app {

class CrowdDirector : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;
  /// A key name as the input system knows it ("r", "space", ...).
  std::string ragdollKey = "r";
  /// The impulse of the push, and how far above the walker's feet it points from.
  float pushForce = 420.0f;
  float pushLift = 1.0f;
  /// Walkers closer than this to the target attack.
  float reach = 1.6f;
  /// A fallen walker is removed this many seconds later.
  float removeAfter = 10.0f;

  /// The walker nearest the target falls as a ragdoll, pushed away from the target. False when
  /// there is none left standing.
  bool RagdollNearest();
  int standingCount() const;

 protected:
  void Update() override;

 private:
  bool keyWasDown_ = false;
};

}  // namespace app
