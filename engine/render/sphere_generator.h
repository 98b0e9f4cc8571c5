// SphereGenerator: "sphere", a UV sphere centred on the origin with its poles on Y (lamp globes,
// boulders, heads). Parameters: radius, rings (steps pole to pole), segments (steps around).
#pragma once

#include "engine/reflect/json.h"
#include "engine/render/mesh_builder.h"

namespace engine {

class ReadContext;

class SphereGenerator {
 public:
  static void Generate(const Json& params, MeshData& out, ReadContext& context);
  static void Build(float radius, int rings, int segments, MeshBuilder& builder);
};

}  // namespace engine
