/*
 * Builds a capsule as one profile, a list of (radius, y) points with normals, that
 * SurfaceOfRevolution sweeps around Y. Generate validates the parameters and Build computes the
 * profile.
 */
#include "engine/render/capsule_generator.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

#include "engine/reflect/read_context.h"
#include "engine/render/mesh_params.h"
#include "engine/render/surface_of_revolution.h"

namespace engine {

void CapsuleGenerator::Generate(const Json& params, MeshData& out, ReadContext& context) {
  MeshParams p("the 'capsule' generator", params, context);
  const float radius = p.Float("radius", 0.25f, 1e-4f);
  // The minimum of twice the radius keeps `straight` in Build from going negative.
  const float height = p.Float("height", 1.0f, 2.0f * radius);
  const int segments = p.Int("segments", 16, 3, 256);
  const int rings = p.Int("rings", 4, 1, 128);
  p.Finish();
  MeshBuilder builder(out);
  Build(radius, height, segments, rings, builder);
}

void CapsuleGenerator::Build(float radius, float height, int segments, int rings, MeshBuilder& builder) {
  // Distance from the origin to each hemisphere's centre: radius 0.25 and height 1 give 0.25. The
  // wall is the span between the two equator rings.
  const float straight = height * 0.5f - radius;
  std::vector<SurfaceOfRevolution::Point> strip;
  // One smooth strip: bottom hemisphere, the straight middle, top hemisphere.
  for (int half = 0; half < 2; ++half) {
    const float centre = half == 0 ? -straight : straight;
    for (int i = 0; i <= rings; ++i) {
      const float t = float(i) / float(rings);
      const float latitude = (half == 0 ? -glm::half_pi<float>() * (1.0f - t) : glm::half_pi<float>() * t);
      // Float cosine of half pi is not exactly 0, so the poles are set by hand to close on the
      // axis.
      const bool pole = (half == 0 && i == 0) || (half == 1 && i == rings);
      const float c = pole ? 0.0f : std::cos(latitude);
      const float s = pole ? (half == 0 ? -1.0f : 1.0f) : std::sin(latitude);
      const float y = centre + radius * s;
      strip.push_back({{radius * c, y}, {c, s}, (y + height * 0.5f) / height});
    }
  }
  SurfaceOfRevolution::Sweep(strip, segments, builder);
}

}  // namespace engine
