/*
 * Builds a sphere by tracing a half circle from the bottom pole to the top and sweeping it around
 * the axis. Generate reads the parameters with their defaults and limits, then hands them to
 * Build, which can also be called directly but checks nothing itself.
 */
#include "engine/render/sphere_generator.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

#include "engine/render/mesh_params.h"
#include "engine/render/surface_of_revolution.h"

namespace engine {

void SphereGenerator::Generate(const Json& params, MeshData& out, ReadContext& context) {
  MeshParams p("the 'sphere' generator", params, context);
  const float radius = p.Float("radius", 0.5f, 1e-4f);
  const int rings = p.Int("rings", 12, 2, 256);
  const int segments = p.Int("segments", 16, 3, 256);
  p.Finish();
  MeshBuilder builder(out);
  Build(radius, rings, segments, builder);
}

void SphereGenerator::Build(float radius, int rings, int segments, MeshBuilder& builder) {
  std::vector<SurfaceOfRevolution::Point> strip;
  for (int i = 0; i <= rings; ++i) {
    // Gives rings + 1 points: with 12 rings, i = 0 is -90 degrees, i = 6 the equator and i = 12 is
    // +90.
    const float latitude = -glm::half_pi<float>() + glm::pi<float>() * float(i) / float(rings);
    // Exact zeros at the poles: cos(pi/2) in floats is not quite 0 and would leave a pin hole.
    const float c = (i == 0 || i == rings) ? 0.0f : std::cos(latitude);
    const float s = i == 0 ? -1.0f : i == rings ? 1.0f : std::sin(latitude);
    strip.push_back({{radius * c, radius * s}, {c, s}, float(i) / float(rings)});
  }
  SurfaceOfRevolution::Sweep(strip, segments, builder);
}

}  // namespace engine
