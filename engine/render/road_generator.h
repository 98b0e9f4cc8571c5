// RoadGenerator: "road", a flat ribbon following a Catmull-Rom spline through control points
// (roads, kerb-less tracks, painted lines). Parameters: points (list of [x, y, z], at least 2),
// width, segments (steps per span between two points), bank (optional, degrees per point: positive
// raises the left edge, as for a right-hand bend), closed (joins the last point back to the first),
// uvLength (metres of road per texture repeat along it; u runs 0..1 across from left to right).
#pragma once

#include <glm/vec3.hpp>

#include <vector>

#include "engine/reflect/json.h"
#include "engine/render/mesh_builder.h"

namespace engine {

class ReadContext;

class RoadGenerator {
 public:
  static void Generate(const Json& params, MeshData& out, ReadContext& context);
  /// `bank` is empty or one angle per point. False when the road runs straight up somewhere.
  static bool Build(const std::vector<glm::vec3>& points, float width, int segments, const std::vector<float>& bank,
                    bool closed, float uvLength, MeshBuilder& builder);
};

}  // namespace engine
