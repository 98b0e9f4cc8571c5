/*
 * Maps each kill cause to a string literal, which callers must not free.
 */
#include "game/state/combat_tally.h"

namespace game {

const char* CombatTally::Name(Cause cause) {
  switch (cause) {
    case Cause::CarContact: return "CarContact";
    case Cause::MachineGun: return "MachineGun";
    case Cause::Rocket: return "Rocket";
    case Cause::SawDisk: return "SawDisk";
    case Cause::Flame: return "Flame";
    case Cause::Freeze: return "Freeze";
    case Cause::Electro: return "Electro";
    case Cause::Explosion: return "Explosion";
  }
  // Reached only by a value outside the named causes, such as a cast 8.
  return "CarContact";
}

}  // namespace game
