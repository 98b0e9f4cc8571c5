/*
 * Registers Mask as a Behaviour, with showMaskGraphic as its reflected field.
 */
#include "engine/ui/mask.h"

#include "engine/reflect/type_registry.h"

namespace engine {

VORNHAUL_COMPONENT(Mask, Behaviour) { VORNHAUL_FIELD(showMaskGraphic); }

}  // namespace engine
