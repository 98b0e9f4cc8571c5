#include "game/combat/kill_count.h"

#include "game/state/static_script.h"

namespace game {

void KillCount::Damage(Zombie& zombie, const glm::vec3& pos, float force, int radius, Zombie::ParticleType particleType,
                       CombatTally::Cause cause) {
  const bool standing = Standing(zombie);
  zombie.Damage(pos, force, radius, particleType);
  if (standing) StaticScript::combatTally.CountKill(cause);
}

void KillCount::Freeze(Zombie& zombie) {
  const bool standing = Standing(zombie);
  zombie.Freezed();
  if (standing) StaticScript::combatTally.CountKill(CombatTally::Cause::Freeze);
}

void KillCount::CarContact(const Zombie& zombie) {
  // The contact may reach the zombie's own handler first, which kills it: only a frozen body was
  // counted before.
  if (!zombie.frozen()) StaticScript::combatTally.CountKill(CombatTally::Cause::CarContact);
}

}  // namespace game
