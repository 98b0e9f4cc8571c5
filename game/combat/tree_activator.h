// TreeActivator: a trigger volume of a level that takes the physics off the standing props (layer
// 23, the trees and posts the car can knock loose) that carry a body once they leave it: behind
// the car such a prop stays where it is, no longer moving or colliding.
#pragma once

#include "engine/core/behaviour.h"

namespace game {

class TreeActivator : public engine::Behaviour {
 public:
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
