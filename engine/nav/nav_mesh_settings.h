// NavMeshSettings: how a level's navigation mesh is baked — the size and reach of the walking
// agents it is cut for, the voxel grid Recast samples the level on, and optionally the part of the
// level to bake. One per scene; without one the bake uses these defaults.
#pragma once

#include <glm/vec3.hpp>

#include <vector>

#include "engine/core/component.h"

namespace engine {

class NavMeshSettings final : public Component {
 public:
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  /// The highest step an agent walks up.
  float agentClimb = 0.4f;
  /// The steepest walkable slope, in degrees.
  float agentSlope = 45.0f;
  float cellSize = 0.3f;
  float cellHeight = 0.2f;
  /// When set, only the box boundsCenter ± boundsSize / 2 (world space) is baked; else everything
  /// the static colliders cover.
  bool useBounds = false;
  glm::vec3 boundsCenter{0.0f};
  glm::vec3 boundsSize{0.0f};
  /// When it has two points or more, only the static ground within corridorRadius (across, in x
  /// and z) of the line through them is baked: a level's walkers stay near its road, and the
  /// hills beyond, inside the box all the same, would only slow the bake.
  std::vector<glm::vec3> corridor;
  float corridorRadius = 0.0f;
};

}  // namespace engine
