// RoundedBoxGenerator: "rounded_box", a cuboid centred on the origin with its edges and corners
// rounded (crates, rocks, car cabins that should not look like bricks). Parameters: size [x, y, z],
// radius (at most half the smallest side), segments (steps around each rounded edge).
#pragma once

#include <glm/vec3.hpp>

#include "engine/reflect/json.h"
#include "engine/render/mesh_builder.h"

namespace engine {

class ReadContext;

class RoundedBoxGenerator {
 public:
  static void Generate(const Json& params, MeshData& out, ReadContext& context);
  static void Build(const glm::vec3& size, float radius, int segments, MeshBuilder& builder);
};

}  // namespace engine
