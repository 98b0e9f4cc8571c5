// SphereSweep: a sphere moved along a straight line against triangles, solved exactly: the first
// touch of the face, an edge or a corner. A wheel's ground cast is such a sweep against terrain and
// road meshes, and the generic convex cast spends most of its time on rotation bounds and
// iterations that a sphere moving without turning never needs.
#pragma once

#include <glm/vec3.hpp>

namespace engine {

class SphereSweep {
 public:
  /// From `origin` along the unit `direction`, at most `length`.
  SphereSweep(const glm::vec3& origin, const glm::vec3& direction, float length, float radius);

  /// Takes the triangle's first touch if it comes before the best so far. A sphere that already
  /// overlaps the triangle touches it at once (distance 0).
  void Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, int index);

  bool hit() const { return index_ >= 0; }
  /// How far the sphere travelled before it touched.
  float distance() const { return distance_; }
  /// Where it touched, on the triangle, and the surface's normal there, facing the sphere.
  const glm::vec3& point() const { return point_; }
  const glm::vec3& normal() const { return normal_; }
  int index() const { return index_; }

 private:
  void Take(float t, const glm::vec3& point, const glm::vec3& normal, int index);
  void Edge(const glm::vec3& p, const glm::vec3& q, int index);
  void Corner(const glm::vec3& v, int index);

  glm::vec3 origin_;
  glm::vec3 direction_;
  float radius_;
  float distance_;
  glm::vec3 point_{0.0f};
  glm::vec3 normal_{0.0f, 1.0f, 0.0f};
  int index_ = -1;
};

}  // namespace engine
