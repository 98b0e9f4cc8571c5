#include "engine/nav/nav_mesh_settings.h"

#include "engine/reflect/type_registry.h"

namespace engine {

VORNHAUL_COMPONENT(NavMeshSettings, Component) {
  // The grid Recast samples has a column per cell and a span per cell height: cells of a few
  // centimetres are already far finer than any agent needs, and agents are people-sized.
  VORNHAUL_FIELD_IN(agentRadius, 0.0, 100.0);
  VORNHAUL_FIELD_IN(agentHeight, 0.0, 100.0);
  VORNHAUL_FIELD_IN(agentClimb, 0.0, 100.0);
  VORNHAUL_FIELD_IN(agentSlope, 0.0, 90.0);
  VORNHAUL_FIELD_IN(cellSize, 0.05, 10.0);
  VORNHAUL_FIELD_IN(cellHeight, 0.02, 10.0);
  VORNHAUL_FIELD(useBounds);
  VORNHAUL_FIELD(boundsCenter);
  VORNHAUL_FIELD_IN(boundsSize, -100000.0, 100000.0);  // either sign: the box is its size's magnitude
  VORNHAUL_FIELD(corridor);
  VORNHAUL_FIELD_IN(corridorRadius, 0.0, 100000.0);
}

}  // namespace engine
