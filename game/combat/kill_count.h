// KillCount: how the car, its weapons and the level's explosives kill a zombie and put the kill
// down to themselves in the run's combat tally. A body already dead or frozen is no new kill, so
// each zombie is counted once, by what took it first.
#pragma once

#include <glm/vec3.hpp>

#include "game/state/combat_tally.h"
#include "game/zombies/zombie.h"

namespace game {

class KillCount {
 public:
  /// Zombie::Damage, counted for `cause` when the zombie was still standing.
  static void Damage(Zombie& zombie, const glm::vec3& pos, float force, int radius, Zombie::ParticleType particleType,
                     CombatTally::Cause cause);
  /// Zombie::Freezed, counted as the freezing spray's when the zombie was still standing.
  static void Freeze(Zombie& zombie);
  /// The car's body struck `zombie`, which the contact kills; a frozen one was counted when it froze.
  static void CarContact(const Zombie& zombie);

  /// Neither dead nor frozen.
  static bool Standing(const Zombie& zombie) { return !zombie.triggered && !zombie.frozen(); }
};

}  // namespace game
