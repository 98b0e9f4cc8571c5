// BoxGenerator: "box", a cuboid centred on the origin (crates, sign plates, car parts). Parameters:
// size [x, y, z]. Each face has its own vertices so the edges stay sharp.
#pragma once

#include <glm/vec3.hpp>

#include "engine/reflect/json.h"
#include "engine/render/mesh_builder.h"

namespace engine {

class ReadContext;

class BoxGenerator {
 public:
  static void Generate(const Json& params, MeshData& out, ReadContext& context);
  static void Build(const glm::vec3& size, MeshBuilder& builder);
};

}  // namespace engine
