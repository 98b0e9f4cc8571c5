#include "engine/render/lathe_generator.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <string>

#include "engine/reflect/read_context.h"
#include "engine/render/mesh_params.h"
#include "engine/render/surface_of_revolution.h"

namespace engine {
namespace {
// Each point of the profile is a ring of the surface, one quad per segment.
constexpr std::size_t kMostProfilePoints = 256;
}  // namespace

void LatheGenerator::Generate(const Json& params, MeshData& out, ReadContext& context) {
  MeshParams p("the 'lathe' generator", params, context);
  const std::vector<glm::vec2> profile = p.Vec2List("profile", 2, kMostProfilePoints);
  const int segments = p.Int("segments", 16, 3, 256);
  const float smoothAngle = p.Float("smoothAngle", 60.0f, 0.0f, 180.0f);
  p.Finish();
  for (std::size_t i = 0; i < profile.size(); ++i) {
    ReadContext::FieldScope field(context, "profile");
    ReadContext::FieldScope element(context, "[" + std::to_string(i) + "]");
    if (profile[i].x < 0.0f) context.Fail("a profile point cannot lie left of the axis (negative distance)");
    if (i > 0 && glm::length(profile[i] - profile[i - 1]) < 1e-5f) context.Fail("repeats the point before it");
  }
  MeshBuilder builder(out);
  Build(profile, segments, smoothAngle, builder);
}

void LatheGenerator::Build(const std::vector<glm::vec2>& profile, int segments, float smoothAngleDegrees, MeshBuilder& builder) {
  // Outward is to the right of the walk: walking up at r > 0 faces away from the axis.
  std::vector<glm::vec2> faces;
  float total = 0.0f;
  for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
    const glm::vec2 d = profile[i + 1] - profile[i];
    faces.push_back(glm::normalize(glm::vec2(d.y, -d.x)));
    total += glm::length(d);
  }
  const float smoothCos = std::cos(glm::radians(smoothAngleDegrees));
  std::vector<SurfaceOfRevolution::Point> strip;
  float walked = 0.0f;
  strip.push_back({profile[0], faces[0], 0.0f});
  for (std::size_t i = 1; i < profile.size(); ++i) {
    walked += glm::length(profile[i] - profile[i - 1]);
    const float v = walked / total;
    if (i + 1 == profile.size()) {
      strip.push_back({profile[i], faces[i - 1], v});
      break;
    }
    const glm::vec2 before = faces[i - 1];
    const glm::vec2 after = faces[i];
    if (glm::dot(before, after) >= smoothCos && glm::length(before + after) > 1e-4f) {
      strip.push_back({profile[i], glm::normalize(before + after), v});
    } else {
      // A hard corner ends the strip; the next one starts at the same point with its own normal.
      strip.push_back({profile[i], before, v});
      SurfaceOfRevolution::Sweep(strip, segments, builder);
      strip.assign(1, {profile[i], after, v});
    }
  }
  SurfaceOfRevolution::Sweep(strip, segments, builder);
}

}  // namespace engine
