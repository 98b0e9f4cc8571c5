#include "engine/nav/nav_mesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstring>
#include <unordered_set>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {
// Enough search nodes for paths across a 500 m level at our cell sizes.
constexpr int kQueryNodes = 4096;
}  // namespace

std::unique_ptr<NavMesh> NavMesh::FromData(const std::vector<std::uint8_t>& data) {
  if (data.size() < sizeof(dtMeshHeader)) {
    Log::Error("navmesh: {} bytes are too few for a mesh", data.size());
    return nullptr;
  }
  std::unique_ptr<NavMesh> mesh(new NavMesh());
  mesh->data_ = data;
  // Detour keeps and frees the tile memory itself, so it gets its own copy from its allocator.
  auto* tile = static_cast<unsigned char*>(dtAlloc(data.size(), DT_ALLOC_PERM));
  std::memcpy(tile, data.data(), data.size());
  mesh->mesh_ = dtAllocNavMesh();
  if (dtStatusFailed(mesh->mesh_->init(tile, int(data.size()), DT_TILE_FREE_DATA))) {
    dtFree(tile);
    Log::Error("navmesh: Detour refused the mesh data");
    return nullptr;
  }
  mesh->query_ = dtAllocNavMeshQuery();
  if (dtStatusFailed(mesh->query_->init(mesh->mesh_, kQueryNodes))) {
    Log::Error("navmesh: could not make a query");
    return nullptr;
  }
  return mesh;
}

NavMesh::~NavMesh() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

std::vector<glm::vec3> NavMesh::Triangles() const {
  std::vector<glm::vec3> out;
  const dtNavMesh& nav = *mesh_;
  for (int t = 0; t < nav.getMaxTiles(); ++t) {
    const dtMeshTile* tile = nav.getTile(t);
    if (tile == nullptr || tile->header == nullptr) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
      const dtPolyDetail& detail = tile->detailMeshes[p];
      for (int k = 0; k < int(detail.triCount); ++k) {
        const unsigned char* tri = &tile->detailTris[(detail.triBase + unsigned(k)) * 4];
        for (int v = 0; v < 3; ++v) {
          // Detail indices below the polygon's vertex count name polygon vertices, the rest its
          // own extra detail vertices.
          const float* src = tri[v] < poly.vertCount
                                 ? &tile->verts[poly.verts[tri[v]] * 3]
                                 : &tile->detailVerts[(detail.vertBase + tri[v] - poly.vertCount) * 3];
          out.emplace_back(src[0], src[1], src[2]);
        }
      }
    }
  }
  return out;
}

int NavMesh::polygonCount() const {
  int count = 0;
  const dtNavMesh& nav = *mesh_;
  for (int t = 0; t < nav.getMaxTiles(); ++t) {
    const dtMeshTile* tile = nav.getTile(t);
    if (tile != nullptr && tile->header != nullptr) count += tile->header->polyCount;
  }
  return count;
}

bool NavMesh::SamplePosition(const glm::vec3& point, const glm::vec3& halfExtents, glm::vec3& onMesh) const {
  dtQueryFilter filter;
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(query_->findNearestPoly(&point.x, &halfExtents.x, &filter, &ref, nearest)) || ref == 0) return false;
  onMesh = glm::vec3(nearest[0], nearest[1], nearest[2]);
  return true;
}

bool NavMesh::Connected(const glm::vec3& from, const glm::vec3& to, const glm::vec3& halfExtents) const {
  dtQueryFilter filter;
  dtPolyRef start = 0, goal = 0;
  float nearest[3];
  if (dtStatusFailed(query_->findNearestPoly(&from.x, &halfExtents.x, &filter, &start, nearest)) || start == 0) return false;
  if (dtStatusFailed(query_->findNearestPoly(&to.x, &halfExtents.x, &filter, &goal, nearest)) || goal == 0) return false;
  // A flood over the polygons' links rather than a path search: a search gives up when its node
  // pool runs out, which on a long level would read as "no way there".
  std::unordered_set<dtPolyRef> seen{start};
  std::vector<dtPolyRef> open{start};
  while (!open.empty()) {
    const dtPolyRef ref = open.back();
    open.pop_back();
    if (ref == goal) return true;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh_->getTileAndPolyByRef(ref, &tile, &poly))) continue;
    for (unsigned int link = poly->firstLink; link != DT_NULL_LINK; link = tile->links[link].next) {
      const dtPolyRef next = tile->links[link].ref;
      if (next != 0 && seen.insert(next).second) open.push_back(next);
    }
  }
  return false;
}

}  // namespace engine
