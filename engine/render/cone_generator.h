// ConeGenerator: "cone", upright along Y, its base at -height/2 and its tip at +height/2 (pine
// crowns, traffic cones). Parameters: radius, height, segments, cap (false leaves the base open).
#pragma once

#include "engine/reflect/json.h"
#include "engine/render/mesh_builder.h"

namespace engine {

class ReadContext;

class ConeGenerator {
 public:
  static void Generate(const Json& params, MeshData& out, ReadContext& context);
  static void Build(float radius, float height, int segments, bool cap, MeshBuilder& builder);
};

}  // namespace engine
