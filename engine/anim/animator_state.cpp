/*
 * Lists a state's fields for reflection; `clip` is read and written through ClipRefType, its
 * ValueTypeOf mapping.
 */
#include "engine/anim/animator_state.h"

#include "engine/reflect/type_registry.h"

namespace engine {

VORNHAUL_STRUCT(AnimatorState) {
  VORNHAUL_FIELD(name);
  VORNHAUL_FIELD(clip);
  VORNHAUL_FIELD(parameterValue);
  VORNHAUL_FIELD(speed);
  VORNHAUL_FIELD(stride);
  VORNHAUL_FIELD(armSwing);
}

}  // namespace engine
