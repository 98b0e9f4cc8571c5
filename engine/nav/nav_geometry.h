// NavGeometry: the triangles a navigation mesh is baked from, in world space, as one indexed soup
// (Recast's input form), with the box they span.
#pragma once

#include <glm/vec3.hpp>

#include <vector>

namespace engine {

struct NavGeometry {
  std::vector<glm::vec3> vertices;
  /// Three vertex indices per triangle, wound so that a walkable face's normal points up.
  std::vector<int> indices;
  glm::vec3 boundsMin{0.0f};
  glm::vec3 boundsMax{0.0f};

  std::size_t triangleCount() const { return indices.size() / 3; }
  /// Adds one triangle; with `upward` set it is turned over when it faces down.
  void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, bool upward);
  /// Adds one triangle wound so that its normal points away from `inside`.
  void AddOutwardTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& inside);
};

}  // namespace engine
