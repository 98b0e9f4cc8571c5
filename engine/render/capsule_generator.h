// CapsuleGenerator: "capsule", a cylinder with hemispherical ends, upright along Y and centred on
// the origin (limbs, bollards). Parameters: radius, height (end to end, at least twice the radius),
// segments (steps around), rings (steps over each hemisphere).
#pragma once

#include "engine/reflect/json.h"
#include "engine/render/mesh_builder.h"

namespace engine {

class ReadContext;

class CapsuleGenerator {
 public:
  static void Generate(const Json& params, MeshData& out, ReadContext& context);
  static void Build(float radius, float height, int segments, int rings, MeshBuilder& builder);
};

}  // namespace engine
