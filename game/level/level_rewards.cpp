/*
 * Registers LevelRewards and its four money rates with the engine's type registry.
 */
#include "game/level/level_rewards.h"

#include "engine/reflect/type_registry.h"

namespace game {

VORNHAUL_COMPONENT(LevelRewards, engine::Behaviour) {
  VORNHAUL_FIELD(zombie);
  VORNHAUL_FIELD(distance);
  VORNHAUL_FIELD(time);
  VORNHAUL_FIELD(airTime);
}

}  // namespace game
