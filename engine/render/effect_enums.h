// The names effect blends and sprites have in the files ("blend": "kAdditive"), shared by every
// effect component so that particles, trails and decals read them alike.
#pragma once

#include "engine/reflect/value_types.h"
#include "engine/render/effect_batch.h"

namespace engine {

VORNHAUL_ENUM(EffectBlend, kAlpha, kAdditive)
VORNHAUL_ENUM(EffectSprite, kSoftDot, kSpark, kSmoke, kRing, kStreak, kSolid)

}  // namespace engine
