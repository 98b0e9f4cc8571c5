// Checks the mesh tests share: arrays that agree, triangles wound the way their normals point,
// closed surfaces, enclosed volume. Written from the renderer's rules (counter-clockwise seen from
// outside in a left-handed world), not from the generators' code.
#pragma once

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/mesh_data.h"

namespace mesh_test {

/// The normal of the side from which a, b, c appear counter-clockwise, for a viewer in the
/// left-handed world (+X right, +Y up, +Z into the screen).
inline glm::vec3 SeenCounterClockwiseFrom(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  return -glm::cross(b - a, c - a);
}

inline void ExpectConsistent(const engine::MeshData& mesh) {
  const std::size_t n = mesh.positions.size();
  ASSERT_GT(n, 0u);
  ASSERT_EQ(mesh.normals.size(), n);
  ASSERT_EQ(mesh.uvs.size(), n);
  ASSERT_TRUE(mesh.colors.empty() || mesh.colors.size() == n);
  ASSERT_TRUE(mesh.boneWeights.empty() || mesh.boneWeights.size() == n);
  ASSERT_EQ(mesh.boneIndices.size(), mesh.boneWeights.size());
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  ASSERT_GT(mesh.indices.size(), 0u);
  for (std::uint32_t i : mesh.indices) ASSERT_LT(i, n);
  for (std::size_t v = 0; v < n; ++v) {
    ASSERT_TRUE(std::isfinite(mesh.positions[v].x) && std::isfinite(mesh.positions[v].y) && std::isfinite(mesh.positions[v].z));
    ASSERT_NEAR(glm::length(mesh.normals[v]), 1.0f, 1e-4f) << "vertex " << v;
  }
}

/// Every triangle has area, and each of its vertex normals is on its front side.
inline void ExpectWindingMatchesNormals(const engine::MeshData& mesh) {
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    const std::uint32_t i[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
    const glm::vec3 front = SeenCounterClockwiseFrom(mesh.positions[i[0]], mesh.positions[i[1]], mesh.positions[i[2]]);
    ASSERT_GT(glm::length(front), 0.0f) << "triangle " << t / 3 << " has no area";
    for (std::uint32_t v : i) ASSERT_GT(glm::dot(glm::normalize(front), mesh.normals[v]), 0.0f) << "triangle " << t / 3;
  }
}

/// Each edge, with vertices welded by position, is used once in each direction: no holes, and
/// neighbouring triangles agree on which side is the front.
inline void ExpectClosed(const engine::MeshData& mesh) {
  std::map<std::tuple<long, long, long>, int> weld;
  std::vector<int> id(mesh.positions.size());
  for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
    const glm::vec3 p = mesh.positions[v] * 1e4f;
    const auto key = std::make_tuple(std::lround(p.x), std::lround(p.y), std::lround(p.z));
    id[v] = weld.emplace(key, int(weld.size())).first->second;
  }
  std::map<std::pair<int, int>, int> edges;
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3)
    for (int k = 0; k < 3; ++k) ++edges[{id[mesh.indices[t + k]], id[mesh.indices[t + (k + 1) % 3]]}];
  for (const auto& [edge, count] : edges) {
    ASSERT_EQ(count, 1) << "edge " << edge.first << "-" << edge.second << " used twice the same way";
    ASSERT_EQ(edges.count({edge.second, edge.first}), 1u) << "edge " << edge.first << "-" << edge.second << " is open";
  }
}

/// Volume enclosed by a closed mesh, positive when its fronts face outwards.
inline float Volume(const engine::MeshData& mesh) {
  double volume = 0.0;
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    const glm::vec3& a = mesh.positions[mesh.indices[t]];
    const glm::vec3& b = mesh.positions[mesh.indices[t + 1]];
    const glm::vec3& c = mesh.positions[mesh.indices[t + 2]];
    volume += double(glm::dot(a, SeenCounterClockwiseFrom(glm::vec3(0.0f), b, c)));
  }
  return float(volume / 6.0);
}

/// For convex shapes: every triangle faces away from `centre`.
inline void ExpectFacingAwayFrom(const engine::MeshData& mesh, const glm::vec3& centre) {
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    const glm::vec3& a = mesh.positions[mesh.indices[t]];
    const glm::vec3& b = mesh.positions[mesh.indices[t + 1]];
    const glm::vec3& c = mesh.positions[mesh.indices[t + 2]];
    ASSERT_GT(glm::dot(SeenCounterClockwiseFrom(a, b, c), (a + b + c) / 3.0f - centre), 0.0f) << "triangle " << t / 3;
  }
}

}  // namespace mesh_test
