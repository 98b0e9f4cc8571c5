/*
 * Registers the eight step counts with the reflection under their member names, the same spellings
 * UpgradeSteps::Names() lists.
 */
#include "game/state/upgrade_step_counts.h"

#include "engine/reflect/type_registry.h"

namespace game {

VORNHAUL_STRUCT(UpgradeStepCounts) {
  VORNHAUL_FIELD(Wheels);
  VORNHAUL_FIELD(Weapons);
  VORNHAUL_FIELD(Armor);
  VORNHAUL_FIELD(Fuel);
  VORNHAUL_FIELD(Transmission);
  VORNHAUL_FIELD(Engine);
  VORNHAUL_FIELD(wheelBreakTorqueLevel);
  VORNHAUL_FIELD(Turbo);
}

}  // namespace game
