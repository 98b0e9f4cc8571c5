/*
 * Drives spray, sound and freezing from the firing state on each physics step, with the countdown
 * touching only the ammunition.
 */
#include "game/combat/freeze_gun.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/particle_system.h"
#include "game/combat/kill_count.h"
#include "game/zombies/zombie.h"

namespace game {

VORNHAUL_COMPONENT(FreezeGun, Weapon) {
  VORNHAUL_FIELD(IceParticle);
  VORNHAUL_FIELD(collidePos);
  VORNHAUL_FIELD(audioSource);
  VORNHAUL_FIELD(boxCollider);
}

void FreezeGun::FixedUpdate() {
  engine::ParticleSystem* spray = IceParticle.get();
  engine::AudioSource* sound = audioSource.get();
  if (!firing()) {
    if (spray != nullptr) spray->emitting = false;
    if (sound != nullptr) sound->Stop();
    return;
  }
  if (spray != nullptr) {
    spray->emitting = true;
    spray->Play();
  }
  // Started only when silent, so the steps that follow do not call Play on a sound already
  // running.
  if (sound != nullptr && !sound->isPlaying()) sound->Play();
  if (CountDown()) SpendShot();
  // Freeze tests the zombie before freezing it, so one that stays in the box is not tallied again.
  for (Zombie* zombie : ZombiesInSpray(collidePos.get(), boxCollider.get())) KillCount::Freeze(*zombie);
}

}  // namespace game
