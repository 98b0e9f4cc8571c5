/*
 * Registers the route's points and road width with the type registry; no logic runs here.
 */
#include "game/level/autopilot_route.h"

#include "engine/reflect/type_registry.h"

namespace game {

VORNHAUL_COMPONENT(AutopilotRoute, engine::Component) {
  VORNHAUL_FIELD(points);
  VORNHAUL_FIELD(roadWidth);
}

}  // namespace game
