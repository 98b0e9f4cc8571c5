// MachineGun: the hitscan gun. While fire is held, each time its countdown runs out it looks for
// zombies in a sphere ahead of the muzzle and, when it finds one, kills it with blood, counts the
// kill and spends a round. Unlike the other weapons a press does not restart its countdown, so
// tapping the button never shoots faster than its fire rate.
#pragma once

#include "engine/core/ref.h"
#include "game/combat/weapon.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace game {

class MachineGun : public Weapon {
 public:
  engine::Ref<engine::ParticleSystem> particle;
  engine::Ref<engine::AudioSource> audioSource;
  /// Layers searched for targets; what it finds there carries a Zombie (the zombies' layer 10).
  int mask = 0;
  /// How far ahead of the gun the search sphere's centre lies.
  float distance = 0.0f;
  float radius = 0.0f;
  /// The push given to the zombie killed.
  int force = 0;

  /// One countdown's shot: nothing is spent when no zombie is in reach.
  void Fire();

 protected:
  void FixedUpdate() override;
  bool PressRestartsCountdown() const override { return false; }

 private:
  bool saidNotAZombie_ = false;
};

}  // namespace game
