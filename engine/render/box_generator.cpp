/*
 * Reads one size vector and turns it into six quads, one for each side of each axis. Generate
 * checks the JSON parameters and calls Build, which needs only plain numbers and a builder.
 */
#include "engine/render/box_generator.h"

#include "engine/render/mesh_params.h"

namespace engine {

void BoxGenerator::Generate(const Json& params, MeshData& out, ReadContext& context) {
  MeshParams p("the 'box' generator", params, context);
  const glm::vec3 size = p.Vec3("size", glm::vec3(1.0f), 1e-4f);
  p.Finish();
  MeshBuilder builder(out);
  Build(size, builder);
}

void BoxGenerator::Build(const glm::vec3& size, MeshBuilder& builder) {
  const glm::vec3 half = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    // The other two axes in cyclic order span the face: for axis 1 (Y), ua is 2 (Z) and va is 0
    // (X).
    const int ua = (axis + 1) % 3;
    const int va = (axis + 2) % 3;
    for (float side : {-1.0f, 1.0f}) {
      glm::vec3 normal(0.0f);
      normal[axis] = side;
      std::uint32_t corner[4];
      const float us[4] = {-1, 1, 1, -1};
      const float vs[4] = {-1, -1, 1, 1};
      for (int k = 0; k < 4; ++k) {
        glm::vec3 p = normal * half[axis];
        p[ua] = us[k] * half[ua];
        p[va] = vs[k] * half[va];
        corner[k] = builder.Vertex(p, normal, {(us[k] + 1.0f) * 0.5f, (vs[k] + 1.0f) * 0.5f});
      }
      // The corner order is the same for both sides of an axis, so the winding is left to
      // FacingQuad.
      builder.FacingQuad(corner[0], corner[1], corner[2], corner[3]);
    }
  }
}

}  // namespace engine
