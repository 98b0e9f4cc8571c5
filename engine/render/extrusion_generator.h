// ExtrusionGenerator: "extrusion", a flat 2-D outline in the XY plane pushed out along Z, from
// -depth/2 to +depth/2 (sign plates, kerbs, the car body's side profile). Parameters: outline (list
// of [x, y], either way round, may be concave but must not cross itself), depth, caps (false
// leaves the two ends open). Side walls are flat-shaded, one face per outline edge.
#pragma once

#include <glm/vec2.hpp>

#include <vector>

#include "engine/reflect/json.h"
#include "engine/render/mesh_builder.h"

namespace engine {

class ReadContext;

class ExtrusionGenerator {
 public:
  static void Generate(const Json& params, MeshData& out, ReadContext& context);
  /// False (with nothing added) when the outline has no area or crosses itself.
  static bool Build(std::vector<glm::vec2> outline, float depth, bool caps, MeshBuilder& builder);
  /// Triangles of a simple polygon given counter-clockwise, as index triples; false if it crosses
  /// itself.
  static bool Triangulate(const std::vector<glm::vec2>& polygon, std::vector<std::uint32_t>& triangles);
};

}  // namespace engine
