// FireGun: the flame thrower. While fire is held and fuel for the flame is left it burns every
// physics step: the flame effect emits, and every zombie inside the world-aligned box ahead of the
// nozzle dies in fire and is counted; the countdown only sets how long the ammunition lasts. Let
// go, or out of ammunition, the flame stops emitting on the next step.
#pragma once

#include "engine/core/ref.h"
#include "game/combat/weapon.h"

namespace engine {
class BoxCollider;
class ParticleSystem;
}  // namespace engine

namespace game {

class FireGun : public Weapon {
 public:
  /// The push given to each burnt zombie.
  int forceForZombie = 0;
  engine::Ref<engine::ParticleSystem> fireParticle;
  /// The flame box's centre.
  engine::Ref<engine::GameObject> collidePos;
  /// Its size is the flame box's half-extents: the box searched is twice the collider.
  engine::Ref<engine::BoxCollider> boxCollider;

 protected:
  void FixedUpdate() override;
};

}  // namespace game
