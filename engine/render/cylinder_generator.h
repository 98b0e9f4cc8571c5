// CylinderGenerator: "cylinder", upright along Y and centred on the origin (tree trunks, posts,
// barrels without bulge). Parameters: radius, height, segments (steps around), caps (false leaves
// a tube open at both ends).
#pragma once

#include "engine/reflect/json.h"
#include "engine/render/mesh_builder.h"

namespace engine {

class ReadContext;

class CylinderGenerator {
 public:
  static void Generate(const Json& params, MeshData& out, ReadContext& context);
  static void Build(float radius, float height, int segments, bool caps, MeshBuilder& builder);
};

}  // namespace engine
