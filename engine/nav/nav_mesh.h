// NavMesh: a baked navigation mesh loaded into Detour, with a query object for lookups on it. Made
// from the bytes NavMeshBuilder bakes (or the cache returns); the navigation system steers its
// crowd on it. Detour types stay inside the navigation library.
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

class NavMesh {
 public:
  /// Null (with a log line) when the bytes are not a Detour mesh.
  static std::unique_ptr<NavMesh> FromData(const std::vector<std::uint8_t>& data);
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  /// The walkable surface as world-space triangles, three points each, for the debug overlay.
  std::vector<glm::vec3> Triangles() const;
  int polygonCount() const;
  /// The nearest point on the mesh within `halfExtents` of `point`; false when there is none.
  bool SamplePosition(const glm::vec3& point, const glm::vec3& halfExtents, glm::vec3& onMesh) const;
  /// Whether a walker can get from the mesh nearest `from` to the mesh nearest `to` (each within
  /// `halfExtents`): the two lie on one connected piece, however long the way between them.
  bool Connected(const glm::vec3& from, const glm::vec3& to, const glm::vec3& halfExtents) const;
  /// The baked bytes, as the cache stores them.
  const std::vector<std::uint8_t>& data() const { return data_; }

  // For the navigation library.
  dtNavMesh* detour() const { return mesh_; }
  dtNavMeshQuery* query() const { return query_; }

 private:
  NavMesh() = default;
  std::vector<std::uint8_t> data_;
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
};

}  // namespace engine
