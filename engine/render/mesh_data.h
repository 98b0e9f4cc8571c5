// MeshData: a mesh on the CPU side, as the generators build it and the renderer uploads it:
// positions, normals, texture coordinates, optional vertex colours and bone weights, triangles,
// and for skinned meshes the bones of the bind pose.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct MeshBone {
  std::string name;
  int parent = -1;
  /// Bind pose relative to the parent bone (the mesh origin for the root).
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  /// Empty, or one per vertex (terrain splat colours, painted car parts).
  std::vector<glm::vec4> colors;
  /// Empty, or four bone indices and weights per vertex (weights sum to 1).
  std::vector<glm::ivec4> boneIndices;
  std::vector<glm::vec4> boneWeights;
  std::vector<MeshBone> bones;
  /// Three per triangle, counter-clockwise seen from outside (the front face).
  std::vector<std::uint32_t> indices;

  std::size_t vertexCount() const { return positions.size(); }
  std::size_t triangleCount() const { return indices.size() / 3; }
  /// Axis-aligned bounds of the positions (zero box for an empty mesh).
  void Bounds(glm::vec3& min, glm::vec3& max) const;
  /// Appends another mesh, moved by `offset`; bone data is dropped unless both have it.
  void Append(const MeshData& other, const glm::vec3& offset = glm::vec3(0.0f));
};

}  // namespace engine
