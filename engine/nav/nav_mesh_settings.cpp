#include "engine/nav/nav_mesh_settings.h"

#include "engine/reflect/type_registry.h"

namespace engine {

VORNHAUL_COMPONENT(NavMeshSettings, Component) {
  VORNHAUL_FIELD(agentRadius);
  VORNHAUL_FIELD(agentHeight);
  VORNHAUL_FIELD(agentClimb);
  VORNHAUL_FIELD(agentSlope);
  VORNHAUL_FIELD(cellSize);
  VORNHAUL_FIELD(cellHeight);
  VORNHAUL_FIELD(useBounds);
  VORNHAUL_FIELD(boundsCenter);
  VORNHAUL_FIELD(boundsSize);
}

}  // namespace engine
