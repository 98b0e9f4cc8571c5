// SurfaceOfRevolution: sweeps a profile about the Y axis. Cylinders, cones, spheres, capsules and
// lathed props (barrels, lamp posts) are all such surfaces, so they share this one sweep and only
// describe their profiles.
#pragma once

#include <glm/vec2.hpp>

#include <vector>

#include "engine/render/mesh_builder.h"

namespace engine {

class SurfaceOfRevolution {
 public:
  /// One profile point: (distance from the axis, height), the outward normal in the same plane,
  /// and the texture v coordinate.
  struct Point {
    glm::vec2 at;
    glm::vec2 normal;
    float v = 0.0f;
  };

  /// Sweeps one smooth strip of points through `segments` steps around the axis. A point on the
  /// axis becomes a pole (one triangle per step instead of a quad). A hard edge is two strips.
  static void Sweep(const std::vector<Point>& strip, int segments, MeshBuilder& builder);
};

}  // namespace engine
