/*
 * Gathers triangles into one vertex and index list and grows the bounding box with each;
 * AddOutwardTriangle settles the winding and leaves the storing to AddTriangle.
 */
#include "engine/nav/nav_geometry.h"

#include <glm/geometric.hpp>

namespace engine {

void NavGeometry::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, bool upward) {
  if (vertices.empty()) {
    // The box starts at the first point; grown from its zero default it would take in the origin.
    boundsMin = boundsMax = a;
  }
  for (const glm::vec3& v : {a, b, c}) {
    boundsMin = glm::min(boundsMin, v);
    boundsMax = glm::max(boundsMax, v);
  }
  const int base = int(vertices.size());
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
  // Recast calls a triangle walkable by the y of cross(b - a, c - a); a down-facing one is swapped.
  const bool flip = upward && glm::cross(b - a, c - a).y < 0.0f;
  indices.push_back(base);
  indices.push_back(flip ? base + 2 : base + 1);
  indices.push_back(flip ? base + 1 : base + 2);
}

void NavGeometry::AddOutwardTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                                     const glm::vec3& inside) {
  const glm::vec3 normal = glm::cross(b - a, c - a);
  // Negative when the normal points from the triangle's centre back towards `inside`; swapping b
  // and c reverses it.
  if (glm::dot(normal, (a + b + c) / 3.0f - inside) >= 0.0f) {
    AddTriangle(a, b, c, false);
  } else {
    AddTriangle(a, c, b, false);
  }
}

}  // namespace engine
