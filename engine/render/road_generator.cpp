/*
 * Turns a list of points into a road surface. Generate reads and checks the parameters; Build then
 * runs a Catmull-Rom curve through the points, places a left and a right vertex at each sample and
 * joins neighbouring pairs with quads. When Build finds no sideways direction it returns false and
 * may leave vertices without quads in the mesh, which Generate turns into a failed load.
 */
#include "engine/render/road_generator.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <string>

#include "engine/reflect/read_context.h"
#include "engine/render/mesh_params.h"

namespace engine {
namespace {
// Each point is a row of quads for every segment across: 4096 points is a road of many kilometres.
constexpr std::size_t kMostRoadPoints = 4096;
}  // namespace

void RoadGenerator::Generate(const Json& params, MeshData& out, ReadContext& context) {
  MeshParams p("the 'road' generator", params, context);
  const std::vector<glm::vec3> points = p.Vec3List("points", 2, kMostRoadPoints);
  const float width = p.Float("width", 7.0f, 1e-3f);
  const int segments = p.Int("segments", 8, 1, 256);
  const std::vector<float> bank = p.FloatList("bank", -60.0f, 60.0f);
  const bool closed = p.Bool("closed", false);
  const float uvLength = p.Float("uvLength", 10.0f, 1e-3f);
  p.Finish();
  // An empty list means a flat road, so only a list with entries must match the points one to one.
  if (!bank.empty() && bank.size() != points.size()) {
    ReadContext::FieldScope scope(context, "bank");
    context.Fail("needs one angle per point (" + std::to_string(points.size()) + "), has " + std::to_string(bank.size()));
  }
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    // The error names the later of the two: if points 2 and 3 coincide, it is reported at [3].
    if (glm::length(points[i + 1] - points[i]) < 1e-4f) {
      ReadContext::FieldScope field(context, "points");
      ReadContext::FieldScope element(context, "[" + std::to_string(i + 1) + "]");
      context.Fail("repeats the point before it");
    }
  }
  MeshBuilder builder(out);
  if (!Build(points, width, segments, bank, closed, uvLength, builder)) {
    ReadContext::FieldScope scope(context, "points");
    context.Fail("the road runs straight up or down somewhere, so it has no left and right");
  }
}

bool RoadGenerator::Build(const std::vector<glm::vec3>& points, float width, int segments, const std::vector<float>& bank,
                          bool closed, float uvLength, MeshBuilder& builder) {
  const int n = static_cast<int>(points.size());
  // Open ends continue the first and last spans in a straight line, so the road starts and ends
  // heading where its end spans point.
  auto point = [&](int i) {
    // Wraps both ways: with 4 points, -1 gives 3 and 4 gives 0. The added n is needed because %
    // keeps the sign of a negative index.
    if (closed) return points[std::size_t(((i % n) + n) % n)];
    if (i < 0) return 2.0f * points[0] - points[1];
    if (i >= n) return 2.0f * points[std::size_t(n - 1)] - points[std::size_t(n - 2)];
    return points[std::size_t(i)];
  };
  auto bankAt = [&](int i) { return bank.empty() ? 0.0f : bank[std::size_t(((i % n) + n) % n)]; };
  const int spans = closed ? n : n - 1;
  MeshData& mesh = builder.mesh();
  // The mesh may already hold vertices, so the quads below count from here.
  const auto first = static_cast<std::uint32_t>(mesh.positions.size());
  float travelled = 0.0f;
  glm::vec3 previous = point(0);
  for (int span = 0; span < spans; ++span) {
    const glm::vec3 p0 = point(span - 1), p1 = point(span), p2 = point(span + 1), p3 = point(span + 2);
    // A span leaves out its end, which the next one starts with; only the last adds it, at t = 1.
    // Three open points with 8 segments make 8 + 9 = 17 samples. On a closed road that last sample
    // repeats the first position with its own v, so the texture does not run back to 0 within the
    // final quad.
    const int steps = (span + 1 == spans) ? segments + 1 : segments;
    for (int s = 0; s < steps; ++s) {
      const float t = float(s) / float(segments);
      const float t2 = t * t, t3 = t2 * t;
      // t = 0 gives p1 and t = 1 gives p2, so the road passes through its points; p0 and p3 only
      // shape the bend.
      const glm::vec3 at = 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
      // The derivative of the position by t, which must change along with the formula above.
      const glm::vec3 tangent = 0.5f * ((p2 - p0) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t +
                                        3.0f * (3.0f * p1 - p0 - 3.0f * p2 + p3) * t2);
      const glm::vec3 forward = glm::normalize(tangent);
      const glm::vec3 flatRight = glm::cross(glm::vec3(0, 1, 0), forward);
      // The cross product shrinks to nothing as forward nears vertical. The negated test also
      // refuses the NaN that normalising a zero tangent gives.
      if (!(glm::length(flatRight) > 1e-4f)) return false;
      // Rotating about forward by a positive angle would lift the right edge; banking lifts the left.
      const float angle = -glm::radians(bankAt(span) + (bankAt(span + 1) - bankAt(span)) * t);
      // Banks of 0 and 10 degrees give an angle of -5 halfway along the span. Leaning right also
      // tilts up, which is derived from it.
      const glm::quat lean = glm::angleAxis(angle, forward);
      const glm::vec3 right = lean * glm::normalize(flatRight);
      const glm::vec3 up = glm::normalize(glm::cross(forward, right));
      // Measuring along the samples keeps the texture even however the points are spaced: 25 units
      // at a uvLength of 10 is v = 2.5.
      travelled += glm::length(at - previous);
      previous = at;
      const float v = travelled / uvLength;
      builder.Vertex(at - right * (width * 0.5f), up, {0.0f, v});
      builder.Vertex(at + right * (width * 0.5f), up, {1.0f, v});
    }
  }
  const auto samples = static_cast<std::uint32_t>((mesh.positions.size() - first) / 2);
  for (std::uint32_t k = 0; k + 1 < samples; ++k) {
    const std::uint32_t a = first + 2 * k;
    // The corners go round the quad: left and right of this sample, then right and left of the
    // next.
    builder.FacingQuad(a, a + 1, a + 3, a + 2);
  }
  return true;
}

}  // namespace engine
