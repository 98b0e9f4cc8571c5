// ObstacleParticleSpawn: a prop that throws sparks (or dust, or splinters) where the player's car
// strikes it: one copy of its effect at every point of the car's contact.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace game {

class ObstacleParticleSpawn : public engine::Behaviour {
 public:
  /// The effect thrown at each contact point.
  engine::Ref<engine::GameObject> particle;

  void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
