// ZombieDeathRig: kills one zombie of a developer scene at a set time, in the death asked for, so
// each kind's blood, fire, electro and ice can be watched (or captured) without a car or weapon.
// A frozen death freezes the zombie first and shatters it later, as the freeze spray and the car do.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/zombies/zombie.h"

namespace app {

class ZombieDeathRig : public engine::Behaviour {
 public:
  engine::Ref<game::Zombie> zombie;
  game::Zombie::ParticleType death = game::Zombie::ParticleType::Blood;
  /// Seconds of game time from the scene's start to the kill.
  float killAt = 1.0f;
  /// For an ice death, how long before the kill the zombie freezes.
  float frozenFor = 1.0f;
  /// The blow, from this far in front of the zombie.
  float force = 300.0f;
  glm::vec3 from{0.0f, 0.5f, 1.5f};

 protected:
  void Update() override;

 private:
  float elapsed_ = 0.0f;
  bool done_ = false;
};

}  // namespace app
