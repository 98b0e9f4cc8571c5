/*
 * Reads an outline and depth from the parameters and builds a prism from them, walls first and
 * then the two optional caps. Generate hands the checked values to Build and reports its refusal
 * against the outline field. Build turns the outline counter-clockwise, has Triangulate cut the
 * cap into index triples, and only then adds vertices.
 */
#include "engine/render/extrusion_generator.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "engine/reflect/read_context.h"
#include "engine/render/mesh_params.h"

namespace engine {
namespace {
// Ear clipping takes time with the cube of the outline's points: 256 is a moment, and ten times
// the most detailed ramp.
constexpr std::size_t kMostOutlinePoints = 256;

// Twice the signed area of triangle a, b, c: positive for a left turn, zero when the three lie on
// a line.
float Cross(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Shoelace sum, positive for a counter-clockwise outline: the unit square from (0,0) by way of
// (1,0) sums to 2 and gives 1.
float SignedArea(const std::vector<glm::vec2>& polygon) {
  float area = 0.0f;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const glm::vec2& a = polygon[i];
    const glm::vec2& b = polygon[(i + 1) % polygon.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area * 0.5f;
}

// Holds only for a counter-clockwise triangle; points on its border count as inside.
bool Inside(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
  return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}
}  // namespace

void ExtrusionGenerator::Generate(const Json& params, MeshData& out, ReadContext& context) {
  MeshParams p("the 'extrusion' generator", params, context);
  const std::vector<glm::vec2> outline = p.Vec2List("outline", 3, kMostOutlinePoints);
  const float depth = p.Float("depth", 1.0f, 1e-4f);
  const bool caps = p.Bool("caps", true);
  p.Finish();
  MeshBuilder builder(out);
  if (!Build(outline, depth, caps, builder)) {
    ReadContext::FieldScope field(context, "outline");
    context.Fail("the outline has no area or crosses itself");
  }
}

bool ExtrusionGenerator::Triangulate(const std::vector<glm::vec2>& polygon, std::vector<std::uint32_t>& triangles) {
  // Ear clipping: fine for the few dozen points an outline has.
  std::vector<std::uint32_t> left(polygon.size());
  for (std::uint32_t i = 0; i < left.size(); ++i) left[i] = i;
  // Each round removes one point or gives up, so the loop ends. A square clips one ear, and the
  // three points left form its second triangle.
  while (left.size() > 3) {
    const std::size_t n = left.size();
    bool clipped = false;
    for (int pass = 0; pass < 2 && !clipped; ++pass) {
      for (std::size_t i = 0; i < n && !clipped; ++i) {
        const std::uint32_t ia = left[(i + n - 1) % n], ib = left[i], ic = left[(i + 1) % n];
        const glm::vec2 &a = polygon[ia], &b = polygon[ib], &c = polygon[ic];
        const float turn = Cross(a, b, c);
        // First pass: proper ears. Second: points on a straight run, which cost nothing to drop.
        if (pass == 0 ? !(turn > 0.0f) : std::abs(turn) > 1e-6f) continue;
        bool blocked = false;
        for (std::uint32_t other : left) {
          if (other == ia || other == ib || other == ic) continue;
          const glm::vec2& p = polygon[other];
          // A repeated point at the same position as a corner would count as inside and block the
          // ear.
          if (p == a || p == b || p == c) continue;
          if (pass == 0 && Inside(p, a, b, c)) {
            blocked = true;
            break;
          }
        }
        if (blocked) continue;
        if (pass == 0) triangles.insert(triangles.end(), {ia, ib, ic});
        left.erase(left.begin() + std::ptrdiff_t(i));
        clipped = true;
      }
    }
    if (!clipped) return false;
  }
  if (left.size() == 3) triangles.insert(triangles.end(), {left[0], left[1], left[2]});
  return true;
}

bool ExtrusionGenerator::Build(std::vector<glm::vec2> outline, float depth, bool caps, MeshBuilder& builder) {
  const float area = SignedArea(outline);
  // Written as a negated test so that a NaN area is refused too.
  if (!(std::abs(area) > 1e-8f)) return false;
  // Both the ear test and the outward wall normals rely on counter-clockwise order.
  if (area < 0.0f) std::reverse(outline.begin(), outline.end());
  std::vector<std::uint32_t> triangles;
  // Done before the first vertex is added, so a refused outline leaves the builder untouched.
  if (caps && !Triangulate(outline, triangles)) return false;

  const float back = depth * 0.5f;
  const float front = -back;
  float perimeter = 0.0f;
  for (std::size_t i = 0; i < outline.size(); ++i) perimeter += glm::length(outline[(i + 1) % outline.size()] - outline[i]);
  float walked = 0.0f;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const glm::vec2 a = outline[i];
    const glm::vec2 b = outline[(i + 1) % outline.size()];
    const glm::vec2 d = b - a;
    const float length = glm::length(d);
    // Coinciding points have no direction to take a normal from, and dividing by their distance
    // would blow up.
    if (length < 1e-6f) continue;
    // Counter-clockwise outline: outward is to the right of each edge.
    const glm::vec3 normal(d.y / length, -d.x / length, 0.0f);
    const float u0 = walked / perimeter;
    walked += length;
    const float u1 = walked / perimeter;
    // Each wall has four vertices of its own, since sharing them with the next wall would need one
    // normal for both. Here u follows the distance walked: on a unit square the second wall runs
    // from 0.25 to 0.5.
    const std::uint32_t v0 = builder.Vertex({a, front}, normal, {u0, 0.0f});
    const std::uint32_t v1 = builder.Vertex({b, front}, normal, {u1, 0.0f});
    const std::uint32_t v2 = builder.Vertex({b, back}, normal, {u1, 1.0f});
    const std::uint32_t v3 = builder.Vertex({a, back}, normal, {u0, 1.0f});
    builder.FacingQuad(v0, v1, v2, v3);
  }
  if (!caps) return true;
  glm::vec2 low = outline[0], high = outline[0];
  for (const glm::vec2& p : outline) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  // Keeps the division for the cap's uv away from zero.
  const glm::vec2 span = glm::max(high - low, glm::vec2(1e-6f));
  for (const float z : {front, back}) {
    const glm::vec3 normal(0.0f, 0.0f, z < 0.0f ? -1.0f : 1.0f);
    // The triples index the outline, and each cap adds the outline's points in that same order, so
    // an offset by the cap's first vertex is enough.
    const auto first = static_cast<std::uint32_t>(builder.mesh().positions.size());
    for (const glm::vec2& p : outline) builder.Vertex({p, z}, normal, (p - low) / span);
    for (std::size_t t = 0; t < triangles.size(); t += 3)
      builder.FacingTriangle(first + triangles[t], first + triangles[t + 1], first + triangles[t + 2]);
  }
  return true;
}

}  // namespace engine
