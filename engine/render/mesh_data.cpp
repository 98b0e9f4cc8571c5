/*
 * Computes the bounds of a mesh and joins one mesh onto another. Joining keeps each optional
 * vertex array either empty or as long as the positions; bones are left to MeshBuilder::Merge.
 */
#include "engine/render/mesh_data.h"

#include <glm/common.hpp>

namespace engine {

void MeshData::Bounds(glm::vec3& min, glm::vec3& max) const {
  if (positions.empty()) {
    min = max = glm::vec3(0.0f);
    return;
  }
  min = max = positions.front();
  for (const glm::vec3& p : positions) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
}

void MeshData::Append(const MeshData& other, const glm::vec3& offset) {
  const auto base = static_cast<std::uint32_t>(positions.size());
  const bool keepColors = !colors.empty() || !other.colors.empty();
  if (keepColors) {
    // Runs before the positions grow, so only the vertices already here turn white: 3 unpainted
    // plus 2 painted give 3 whites, then the 2 colours.
    colors.resize(positions.size(), glm::vec4(1.0f));
  }
  for (const glm::vec3& p : other.positions) positions.push_back(p + offset);
  normals.insert(normals.end(), other.normals.begin(), other.normals.end());
  uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
  if (keepColors) {
    if (other.colors.empty()) {
      colors.resize(positions.size(), glm::vec4(1.0f));
    } else {
      colors.insert(colors.end(), other.colors.begin(), other.colors.end());
    }
  }
  const bool bothSkinned = !boneWeights.empty() && !other.boneWeights.empty();
  if (bothSkinned) {
    boneIndices.insert(boneIndices.end(), other.boneIndices.begin(), other.boneIndices.end());
    boneWeights.insert(boneWeights.end(), other.boneWeights.begin(), other.boneWeights.end());
  } else {
    // Weights for only some of the vertices would break the one-per-vertex rule, so both arrays
    // are emptied.
    boneIndices.clear();
    boneWeights.clear();
  }
  // With 24 vertices already present, index 3 of the other mesh becomes 27.
  for (std::uint32_t i : other.indices) indices.push_back(base + i);
}

}  // namespace engine
