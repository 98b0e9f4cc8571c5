/*
 * Turns a profile strip into rings of vertices about the Y axis, then joins each ring to the next.
 * All vertices go in first, one row per profile point, and the indices are computed from the row
 * length alone, so every row must have the same number of vertices, poles included.
 */
#include "engine/render/surface_of_revolution.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace engine {

void SurfaceOfRevolution::Sweep(const std::vector<Point>& strip, int segments, MeshBuilder& builder) {
  if (strip.size() < 2 || segments < 3) return;
  const float step = glm::two_pi<float>() / float(segments);
  // One more than the steps: the last vertex of a ring repeats the first one's position but has u
  // = 1 instead of 0, so the texture does not run backwards across the seam.
  const auto row = static_cast<std::uint32_t>(segments + 1);
  const std::uint32_t first = static_cast<std::uint32_t>(builder.mesh().positions.size());
  std::vector<bool> pole(strip.size());
  for (std::size_t i = 0; i < strip.size(); ++i) {
    const Point& p = strip[i];
    pole[i] = std::abs(p.at.x) <= 1e-6f;
    for (int j = 0; j <= segments; ++j) {
      // A pole vertex sits between its two neighbours around the ring, so the one triangle of
      // each step gets a normal and u from the middle of the step.
      const float angle = (float(j) + (pole[i] ? 0.5f : 0.0f)) * step;
      const float s = std::sin(angle);
      const float c = std::cos(angle);
      const float r = pole[i] ? 0.0f : p.at.x;
      builder.Vertex({r * s, p.at.y, r * c}, {p.normal.x * s, p.normal.y, p.normal.x * c},
                     {(float(j) + (pole[i] ? 0.5f : 0.0f)) / float(segments), p.v});
    }
  }
  for (std::size_t i = 0; i + 1 < strip.size(); ++i) {
    const std::uint32_t lower = first + std::uint32_t(i) * row;
    const std::uint32_t upper = lower + row;
    for (std::uint32_t j = 0; j < std::uint32_t(segments); ++j) {
      // Two poles in a row span only a piece of the axis, which has no area.
      if (pole[i] && pole[i + 1]) continue;
      if (pole[i]) {
        builder.FacingTriangle(lower + j, upper + j + 1, upper + j);
      } else if (pole[i + 1]) {
        builder.FacingTriangle(lower + j, lower + j + 1, upper + j);
      } else {
        builder.FacingQuad(lower + j, lower + j + 1, upper + j + 1, upper + j);
      }
    }
  }
}

}  // namespace engine
