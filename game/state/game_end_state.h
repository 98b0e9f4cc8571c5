// GameEndState: why a run ended. Only the first end of a run counts.
#pragma once

#include "engine/reflect/value_types.h"

namespace game {

enum class GameEndState { Finish = 0, FuelLow = 1, Dead = 2, TimeEnd = 3, Drowned = 4 };
VORNHAUL_ENUM(GameEndState, Finish, FuelLow, Dead, TimeEnd, Drowned)

}  // namespace game
