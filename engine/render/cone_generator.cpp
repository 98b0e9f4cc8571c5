/*
 * Builds a cone by sweeping a two-point profile line around Y, with an optional second sweep for
 * the base disc. Generate validates the parameters and passes them to Build.
 */
#include "engine/render/cone_generator.h"

#include <glm/geometric.hpp>

#include "engine/render/mesh_params.h"
#include "engine/render/surface_of_revolution.h"

namespace engine {

void ConeGenerator::Generate(const Json& params, MeshData& out, ReadContext& context) {
  MeshParams p("the 'cone' generator", params, context);
  const float radius = p.Float("radius", 0.5f, 1e-4f);
  const float height = p.Float("height", 1.0f, 1e-4f);
  const int segments = p.Int("segments", 16, 3, 256);
  const bool cap = p.Bool("cap", true);
  p.Finish();
  MeshBuilder builder(out);
  Build(radius, height, segments, cap, builder);
}

void ConeGenerator::Build(float radius, float height, int segments, bool cap, MeshBuilder& builder) {
  const float h = height * 0.5f;
  // The slant is perpendicular to (height, radius) in the profile plane.
  const glm::vec2 slant = glm::normalize(glm::vec2(height, radius));
  // Both points share the slant normal, even the tip at radius 0: radius 0.5 and height 1 give
  // about (0.894, 0.447).
  SurfaceOfRevolution::Sweep({{{radius, -h}, slant, 0.0f}, {{0, h}, slant, 1.0f}}, segments, builder);
  // The disc is a sweep of its own with normals straight down, so the rim stays a sharp edge.
  if (cap) SurfaceOfRevolution::Sweep({{{0, -h}, {0, -1}, 0.0f}, {{radius, -h}, {0, -1}, 1.0f}}, segments, builder);
}

}  // namespace engine
