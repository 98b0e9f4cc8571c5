// MeshBuilder: the small toolkit every mesh generator builds with: vertices, triangles wound so
// they face where their normals point, and whole-mesh moves, paint and merging for shapes made of
// parts. Front faces are counter-clockwise seen from outside; with +X right, +Y up and +Z forward
// that is the side `FrontNormal` points to.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>

#include "engine/render/mesh_data.h"

namespace engine {

class MeshBuilder {
 public:
  explicit MeshBuilder(MeshData& mesh) : mesh_(mesh) {}

  MeshData& mesh() { return mesh_; }
  std::uint32_t Vertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv);
  /// Adds the triangle in the order that makes it face the way its vertex normals point; a
  /// triangle without area (a pole, a collapsed strip) is left out.
  void FacingTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  /// a, b, c, d in order around the quad, either way round.
  void FacingQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);

  /// The (unnormalised) normal of the side from which p0, p1, p2 are seen counter-clockwise.
  static glm::vec3 FrontNormal(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2);
  /// Rotates then moves the whole mesh, its root bones with it.
  static void Transform(MeshData& mesh, const glm::quat& rotation, const glm::vec3& offset);
  /// Sets every vertex colour.
  static void Paint(MeshData& mesh, const glm::vec4& color);
  /// Appends `part`, keeping its bones (and skin weights, renumbered) when it has any.
  static void Merge(MeshData& into, const MeshData& part);

 private:
  MeshData& mesh_;
};

}  // namespace engine
