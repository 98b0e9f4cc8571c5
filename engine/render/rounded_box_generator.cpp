#include "engine/render/rounded_box_generator.h"

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/reflect/read_context.h"
#include "engine/render/mesh_params.h"

namespace engine {

void RoundedBoxGenerator::Generate(const Json& params, MeshData& out, ReadContext& context) {
  MeshParams p("the 'rounded_box' generator", params, context);
  const glm::vec3 size = p.Vec3("size", glm::vec3(1.0f), 1e-4f);
  const float limit = std::min({size.x, size.y, size.z}) * 0.5f;
  const float radius = p.Float("radius", std::min(0.1f, limit), 1e-5f, limit);
  const int segments = p.Int("segments", 3, 1, 64);
  p.Finish();
  MeshBuilder builder(out);
  Build(size, radius, segments, builder);
}

void RoundedBoxGenerator::Build(const glm::vec3& size, float radius, int segments, MeshBuilder& builder) {
  // Each face is a grid over the whole box side. A grid point p is pulled onto the rounded
  // surface: its nearest point q on the inner box (the box shrunk by the radius) plus radius along
  // p - q. Spacing the rounded rows by tan of even angles gives even steps around the edge, and
  // the rows of neighbouring faces meet at 45 degrees, so the seams line up exactly.
  const glm::vec3 half = size * 0.5f;
  const glm::vec3 inner = half - radius;
  auto samples = [&](float extent, float innerExtent) {
    std::vector<float> s;
    for (int k = segments; k >= 1; --k) s.push_back(-(innerExtent + radius * std::tan(float(k) / float(segments) * glm::quarter_pi<float>())));
    s.push_back(-innerExtent);
    if (innerExtent > 0.0f) s.push_back(innerExtent);
    for (int k = 1; k <= segments; ++k) s.push_back(innerExtent + radius * std::tan(float(k) / float(segments) * glm::quarter_pi<float>()));
    s.front() = -extent;
    s.back() = extent;
    return s;
  };
  for (int axis = 0; axis < 3; ++axis) {
    const int ua = (axis + 1) % 3;
    const int va = (axis + 2) % 3;
    const std::vector<float> us = samples(half[ua], inner[ua]);
    const std::vector<float> vs = samples(half[va], inner[va]);
    for (float side : {-1.0f, 1.0f}) {
      const auto first = static_cast<std::uint32_t>(builder.mesh().positions.size());
      for (float v : vs) {
        for (float u : us) {
          glm::vec3 p(0.0f);
          p[axis] = side * half[axis];
          p[ua] = u;
          p[va] = v;
          const glm::vec3 q = glm::clamp(p, -inner, inner);
          const glm::vec3 n = glm::normalize(p - q);
          builder.Vertex(q + n * radius, n, {(u / half[ua] + 1.0f) * 0.5f, (v / half[va] + 1.0f) * 0.5f});
        }
      }
      const auto row = static_cast<std::uint32_t>(us.size());
      for (std::uint32_t j = 0; j + 1 < vs.size(); ++j) {
        for (std::uint32_t i = 0; i + 1 < row; ++i) {
          const std::uint32_t a = first + j * row + i;
          builder.FacingQuad(a, a + 1, a + row + 1, a + row);
        }
      }
    }
  }
}

}  // namespace engine
