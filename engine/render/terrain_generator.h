// TerrainGenerator: "terrain", the visible surface of a heightfield, laid out exactly as
// HeightfieldCollider reads the same numbers (resolution × resolution heights row by row along +Z,
// each 0..1 of size.y, spanning size.x by size.z from the origin towards +X and +Z, every cell cut
// from (x+1, z) to (x, z+1)), so what the player sees is what the wheels touch.
// Parameters: resolution, size [x, y, z], heights, splat (optional list of bands
// {"color", "height": [min, max] as 0..1, "slope": [min, max] degrees}; a vertex takes the colour
// of the first band it falls in, white when none).
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

#include "engine/reflect/json.h"
#include "engine/render/mesh_builder.h"

namespace engine {

class ReadContext;

class TerrainGenerator {
 public:
  struct Band {
    glm::vec4 color{1.0f};
    glm::vec2 height{0.0f, 1.0f};
    glm::vec2 slope{0.0f, 90.0f};
  };

  static void Generate(const Json& params, MeshData& out, ReadContext& context);
  /// `heights` holds resolution² samples.
  static void Build(int resolution, const glm::vec3& size, const std::vector<float>& heights,
                    const std::vector<Band>& bands, MeshBuilder& builder);
};

}  // namespace engine
