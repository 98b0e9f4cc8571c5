// Rocket: the launcher's explosive projectile. The first thing it touches that is neither the
// player's car nor on layer 2 sets it off: zombies in the blast die in fire, other bodies are
// thrown, the explosion effect is left behind and the rocket is gone. Its kills are not counted.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace game {

class Rocket : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> explosinParticle;
  /// The push given to other bodies in the blast.
  int force = 0;
  /// The push given to zombies in the blast.
  int forceForZombie = 0;
  /// The blast's radius.
  int radius = 0;
  /// Layers the blast reaches.
  int mask = 0;

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Explode();
  // Two contacts reported in the same physics step would otherwise explode it twice.
  bool exploded_ = false;
};

}  // namespace game
