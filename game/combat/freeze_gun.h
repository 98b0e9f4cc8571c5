// FreezeGun: the freezing spray. While fire is held and ammunition is left it sprays every physics
// step, with its looping sound: every zombie inside the world-aligned box ahead of the nozzle
// freezes where it stands (and counts as a kill once); a frozen zombie shatters in ice at its next
// death. Let go, or out of ammunition, the spray and its sound stop on the next step.
#pragma once

#include "engine/core/ref.h"
#include "game/combat/weapon.h"

namespace engine {
class AudioSource;
class BoxCollider;
class ParticleSystem;
}  // namespace engine

namespace game {

class FreezeGun : public Weapon {
 public:
  engine::Ref<engine::ParticleSystem> IceParticle;
  /// The spray box's centre.
  engine::Ref<engine::GameObject> collidePos;
  /// The spray's sound, looping while it sprays.
  engine::Ref<engine::AudioSource> audioSource;
  /// Its size is the spray box's half-extents: the box searched is twice the collider.
  engine::Ref<engine::BoxCollider> boxCollider;

 protected:
  void FixedUpdate() override;
};

}  // namespace game
