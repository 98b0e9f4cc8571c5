/*
 * Turns vertices, with the object's scale baked in, into a collision shape. The convex path uses
 * the vertices alone and ignores the triangle list; the other builds a triangle mesh that owns its
 * data. Too few vertices, a bad index or no triangles is logged and gives null, and the physics
 * world then leaves the collider without a shape.
 */
#include "engine/physics/mesh_collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/reflect/type_registry.h"

namespace engine {
namespace {

// Bullet's triangle mesh shape only points at its triangles; this one keeps them alive itself.
struct OwnedTriangleMesh final : btBvhTriangleMeshShape {
  // The base is initialised before the member, so it reads the pointer before the move empties it.
  explicit OwnedTriangleMesh(std::unique_ptr<btTriangleMesh> triangles)
      : btBvhTriangleMeshShape(triangles.get(), true), mesh(std::move(triangles)) {}
  std::unique_ptr<btTriangleMesh> mesh;
};

}  // namespace

VORNHAUL_COMPONENT(MeshCollider, Collider) {
  VORNHAUL_FIELD(convex);
  VORNHAUL_FIELD(vertices);
  VORNHAUL_FIELD(triangles);
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const glm::vec3& scale) const {
  if (vertices.size() < 3) {
    Log::Error("'{}': a mesh collider needs at least three vertices", name());
    return nullptr;
  }
  if (convex) {
    auto hull = std::make_unique<btConvexHullShape>();
    // False puts off the bounds, which are computed once after the last point.
    for (const glm::vec3& v : vertices) hull->addPoint(ToBt(v * scale), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    return hull;
  }
  auto data = std::make_unique<btTriangleMesh>();
  // An incomplete last triple is skipped: seven indices give two triangles.
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    const int n = int(vertices.size());
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
      Log::Error("'{}': triangle {} names a vertex that does not exist", name(), i / 3);
      return nullptr;
    }
    data->addTriangle(ToBt(vertices[std::size_t(a)] * scale), ToBt(vertices[std::size_t(b)] * scale),
                           ToBt(vertices[std::size_t(c)] * scale));
  }
  if (data->getNumTriangles() == 0) {
    Log::Error("'{}': a mesh collider without triangles", name());
    return nullptr;
  }
  return std::make_unique<OwnedTriangleMesh>(std::move(data));
}

}  // namespace engine
