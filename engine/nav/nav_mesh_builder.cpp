/*
 * Bakes collider shapes into Detour mesh bytes in two steps. CollectStaticGeometry turns static
 * colliders into world-space triangles in a NavGeometry, and Bake runs them through Recast:
 * voxels, a compact heightfield, regions, contours, polygons and a detail mesh, which Detour then
 * packs. The Recast stages build on the results of earlier ones, so their order is fixed.
 * WithinCorridor can thin the triangles first. A stage that fails makes Bake return an empty
 * vector, and the RecastPtr owners free what was built so far.
 */
#include "engine/nav/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_settings.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/heightfield_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// 16,777,216 cells: at 0.3 m cells, a square level of about 1,229 m a side. Kept as a double
// because the product it is compared with can exceed an int, as 100,000 x 100,000 does.
constexpr double kMostGridCells = 4096.0 * 4096.0;

// Recast reports its failures through the context; they belong in our log.
class RecastLog final : public rcContext {
 public:
  RecastLog() : rcContext(true) { enableTimer(false); }

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR) Log::Error("navmesh bake: {}", std::string_view(msg, std::size_t(std::max(len, 0))));
  }
};

glm::vec3 Apply(const glm::mat4& m, const glm::vec3& p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

void AddBox(const BoxCollider& box, NavGeometry& out) {
  const glm::mat4& m = box.transform().localToWorldMatrix();
  const glm::vec3 h = box.size * 0.5f;
  glm::vec3 c[8];
  // Bits 0, 1 and 2 of the index choose the +x, +y and +z side, so corner 5 (binary 101) is +x,
  // -y, +z. kFaces relies on this numbering.
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    c[i] = Apply(m, box.center + corner);
  }
  // The quads below are not wound alike (the -x and +x faces run the same way round), so the
  // transformed centre is passed along to tell which side is out. That also holds under a
  // mirroring scale.
  const glm::vec3 inside = Apply(m, box.center);
  // Faces as corner quads: -x, +x, -y, +y, -z, +z.
  static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  for (const auto& f : kFaces) {
    out.AddOutwardTriangle(c[f[0]], c[f[1]], c[f[2]], inside);
    out.AddOutwardTriangle(c[f[0]], c[f[2]], c[f[3]], inside);
  }
}

void AddHeightfield(const HeightfieldCollider& terrain, NavGeometry& out) {
  const int n = terrain.sampleResolution();
  const std::vector<float>& heights = terrain.samples();
  // Fewer than two samples a side would divide by zero in the cell sizes, and a wrong count could
  // index past the samples.
  if (n < 2 || heights.size() != std::size_t(n) * std::size_t(n)) return;
  const glm::mat4& m = terrain.transform().localToWorldMatrix();
  const float cellX = terrain.size.x / float(n - 1);
  const float cellZ = terrain.size.z / float(n - 1);
  auto at = [&](int i, int j) {
    const float h = std::clamp(heights[std::size_t(j) * std::size_t(n) + std::size_t(i)], 0.0f, 1.0f);
    return Apply(m, terrain.center + glm::vec3(float(i) * cellX, h * terrain.size.y, float(j) * cellZ));
  };
  for (int j = 0; j + 1 < n; ++j) {
    for (int i = 0; i + 1 < n; ++i) {
      // The same diagonal as the collision shape, from (i+1, j) to (i, j+1).
      out.AddTriangle(at(i, j), at(i + 1, j), at(i, j + 1), true);
      out.AddTriangle(at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), true);
    }
  }
}

void AddMesh(const MeshCollider& mesh, NavGeometry& out) {
  const glm::mat4& m = mesh.transform().localToWorldMatrix();
  const int n = int(mesh.vertices.size());
  for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    const int a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) return;
    // The collision treats mesh triangles as two-sided, so a ramp is walkable whichever way it
    // was wound.
    out.AddTriangle(Apply(m, mesh.center + mesh.vertices[std::size_t(a)]), Apply(m, mesh.center + mesh.vertices[std::size_t(b)]),
                    Apply(m, mesh.center + mesh.vertices[std::size_t(c)]), true);
  }
}

// A collider under a Rigidbody counts as static only if that body is disabled, since an enabled
// one may move it after the bake.
bool IsStatic(const Collider& collider) {
  if (collider.isTrigger || !collider.isActiveAndEnabled()) return false;
  const Rigidbody* body = collider.GetComponentInParent<Rigidbody>();
  return body == nullptr || !body->enabled();
}

struct RecastFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T> using RecastPtr = std::unique_ptr<T, RecastFree>;

}  // namespace

NavGeometry NavMeshBuilder::CollectStaticGeometry() {
  NavGeometry out;
  for (Collider* collider : GameObject::FindObjectsOfType<Collider>()) {
    if (!IsStatic(*collider)) continue;
    if (const auto* box = dynamic_cast<const BoxCollider*>(collider)) {
      AddBox(*box, out);
    } else if (const auto* terrain = dynamic_cast<const HeightfieldCollider*>(collider)) {
      AddHeightfield(*terrain, out);
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(collider); mesh != nullptr && !mesh->convex) {
      AddMesh(*mesh, out);
    }
  }
  return out;
}

namespace {

// The triangles whose middle lies within `radius` of the corridor's line, in x and z. Segments are
// sorted into square buckets of the radius's size, so each triangle looks at a few nearby ones.
std::vector<int> WithinCorridor(const NavGeometry& geometry, const std::vector<glm::vec3>& line, float radius) {
  // At least 1, so a radius of zero does not divide by zero in the key.
  const float cell = std::max(radius, 1.0f);
  // Packs the bucket's x index into the high 32 bits and its z index into the low ones. The mask
  // keeps a negative z from spreading its sign bits over x: with cell 10, the point (25, -3) gives
  // x 2 and z 0xffffffff.
  const auto key = [cell](float x, float z) {
    return (std::int64_t(std::floor(x / cell)) << 32) ^ (std::int64_t(std::floor(z / cell)) & 0xffffffff);
  };
  std::unordered_map<std::int64_t, std::vector<std::size_t>> buckets;
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const glm::vec2 a(line[i].x, line[i].z), b(line[i + 1].x, line[i + 1].z);
    const glm::vec2 lo = glm::min(a, b) - radius, hi = glm::max(a, b) + radius;
    // Files the segment under the buckets its widened box touches, so a triangle need look only in
    // its own. With radius 10, the segment (0, 0) to (30, 0) covers x from -10 to 40 and z from
    // -10 to 10: 6 by 3 buckets. The key is taken at a bucket's middle, clear of rounding at its
    // edges.
    for (float x = std::floor(lo.x / cell) * cell; x <= hi.x; x += cell)
      for (float z = std::floor(lo.y / cell) * cell; z <= hi.y; z += cell) buckets[key(x + 0.5f * cell, z + 0.5f * cell)].push_back(i);
  }
  std::vector<int> kept;
  kept.reserve(geometry.indices.size());
  const float reach = radius * radius;
  for (std::size_t t = 0; t + 2 < geometry.indices.size(); t += 3) {
    const glm::vec3 mid = (geometry.vertices[std::size_t(geometry.indices[t])] + geometry.vertices[std::size_t(geometry.indices[t + 1])] +
                           geometry.vertices[std::size_t(geometry.indices[t + 2])]) /
                          3.0f;
    const auto bucket = buckets.find(key(mid.x, mid.z));
    if (bucket == buckets.end()) continue;
    const glm::vec2 p(mid.x, mid.z);
    for (const std::size_t i : bucket->second) {
      const glm::vec2 a(line[i].x, line[i].z), b(line[i + 1].x, line[i + 1].z);
      const glm::vec2 ab = b - a;
      // Projects the point onto the segment and clamps to its ends; a segment of no length counts
      // as a point. For a = (0, 0), b = (10, 0) and p = (4, 3), along is 40 / 100 = 0.4 and d is
      // (0, 3), so radius 3 just keeps the triangle.
      const float along = glm::dot(ab, ab) > 0.0f ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
      const glm::vec2 d = p - (a + ab * along);
      if (glm::dot(d, d) <= reach) {
        kept.insert(kept.end(), geometry.indices.begin() + std::ptrdiff_t(t), geometry.indices.begin() + std::ptrdiff_t(t + 3));
        break;
      }
    }
  }
  return kept;
}

}  // namespace

std::vector<std::uint8_t> NavMeshBuilder::Bake(const NavGeometry& all, const NavMeshSettings& settings) {
  NavGeometry near;
  if (settings.corridor.size() >= 2) {
    // The vertices are copied whole so that the kept indices still fit, and the bounds stay the
    // level's, so the corridor thins the triangles but not the grid.
    near.vertices = all.vertices;
    near.indices = WithinCorridor(all, settings.corridor, settings.corridorRadius);
    near.boundsMin = all.boundsMin;
    near.boundsMax = all.boundsMax;
  }
  const NavGeometry& geometry = settings.corridor.size() >= 2 ? near : all;
  if (geometry.triangleCount() == 0) {
    Log::Warn("navmesh bake: the level has no static geometry");
    return {};
  }
  RecastLog ctx;
  rcConfig cfg{};
  cfg.cs = std::max(settings.cellSize, 0.01f);
  cfg.ch = std::max(settings.cellHeight, 0.01f);
  cfg.walkableSlopeAngle = std::clamp(settings.agentSlope, 0.0f, 89.0f);
  // Sizes turn from metres into cells. Height and radius round up and climb rounds down, so that
  // rounding does not promise more than the agent can do. With the defaults, the 0.5 m radius over
  // 0.3 m cells is 1.67, hence 2 cells, and a climb of 0.4 m over 0.2 m is 2.
  cfg.walkableHeight = std::max(3, int(std::ceil(settings.agentHeight / cfg.ch)));
  cfg.walkableClimb = std::max(0, int(std::floor(settings.agentClimb / cfg.ch)));
  cfg.walkableRadius = std::max(0, int(std::ceil(settings.agentRadius / cfg.cs)));
  cfg.maxEdgeLen = int(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  // Detour takes at most six vertices a polygon, so a larger value would make dtCreateNavMeshData
  // fail.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  glm::vec3 bmin = geometry.boundsMin, bmax = geometry.boundsMax;
  if (settings.useBounds) {
    // Triangles outside the heightfield's box are clipped away by the rasteriser.
    bmin = settings.boundsCenter - glm::abs(settings.boundsSize) * 0.5f;
    bmax = settings.boundsCenter + glm::abs(settings.boundsSize) * 0.5f;
  }
  // Room above the highest surface, so a floor at the very top still has head room.
  bmax.y += settings.agentHeight;
  std::copy_n(&bmin.x, 3, cfg.bmin);
  std::copy_n(&bmax.x, 3, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Recast keeps a column per cell: a kilometre at the finest cell is a few million; a level far
  // wider (or bounds of a planet) would fill memory before the bake gave up.
  if (double(cfg.width) * double(cfg.height) > kMostGridCells) {
    Log::Error("navmesh bake: a grid of {} x {} cells of {} m is beyond {} cells; bake a smaller part or use larger cells",
               cfg.width, cfg.height, cfg.cs, kMostGridCells);
    return {};
  }

  const float* verts = &geometry.vertices[0].x;
  const int nv = int(geometry.vertices.size());
  const int nt = int(geometry.triangleCount());
  // Zero marks a triangle as not walkable. Steep ones keep it but are still rasterised, so they
  // block the way as walls.
  std::vector<unsigned char> areas(std::size_t(nt), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, geometry.indices.data(), nt, areas.data());

  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) ||
      !rcRasterizeTriangles(&ctx, verts, nv, geometry.indices.data(), areas.data(), nt, *solid, cfg.walkableClimb)) {
    return {};
  }
  // Goes first because it marks low obstacles walkable again; run later, it could bring back spans
  // the ledge and headroom filters had ruled out.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return {};
  solid.reset();
  // Shrinks the area by the agent's radius, so a path for its centre keeps its body off the walls.
  // The regions are grown from the distance field, which therefore comes before them.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    return {};
  }
  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) return {};
  RecastPtr<rcPolyMesh> poly(rcAllocPolyMesh());
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return {};
  RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
    return {};
  }
  if (poly->npolys == 0) {
    Log::Warn("navmesh bake: nothing in the level is walkable for these agent settings");
    return {};
  }
  // The query filter passes polygons by flags; a walkable polygon carries flag 1.
  for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

  // Holds pointers into poly and detail, so both must outlive the dtCreateNavMeshData call. The
  // agent sizes go in as metres here, not as the cell counts in cfg.
  dtNavMeshCreateParams params{};
  params.verts = poly->verts;
  params.vertCount = poly->nverts;
  params.polys = poly->polys;
  params.polyAreas = poly->areas;
  params.polyFlags = poly->flags;
  params.polyCount = poly->npolys;
  params.nvp = poly->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentClimb;
  std::copy_n(poly->bmin, 3, params.bmin);
  std::copy_n(poly->bmax, 3, params.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    Log::Error("navmesh bake: Detour refused the mesh ({} polygons, {} vertices)", poly->npolys, poly->nverts);
    return {};
  }
  std::vector<std::uint8_t> bytes(data, data + size);
  // Detour allocated the buffer, so it goes back through dtFree once the bytes are copied.
  dtFree(data);
  return bytes;
}

}  // namespace engine
