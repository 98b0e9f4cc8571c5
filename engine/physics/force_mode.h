// ForceMode: how AddForce and its kin treat their vector: a force (N, over the step), an
// acceleration (m/s², mass ignored), an impulse (N·s, at once) or a velocity change (m/s, mass ignored).
#pragma once

#include "engine/reflect/value_types.h"

namespace engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
VORNHAUL_ENUM(ForceMode, Force, Acceleration, Impulse, VelocityChange)

}  // namespace engine
