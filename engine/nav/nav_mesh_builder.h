// NavMeshBuilder: turns a level's static collision into navigation mesh data. It gathers the
// triangles of every static, solid collider (boxes, terrain grids, triangle meshes; nothing under
// a Rigidbody, no triggers) in world space and bakes them with Recast into the bytes of one Detour
// mesh, which NavMesh loads and the cache stores as they are.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/nav/nav_geometry.h"

namespace engine {

class NavMeshSettings;

class NavMeshBuilder {
 public:
  /// The static colliders of the loaded scenes' active objects.
  static NavGeometry CollectStaticGeometry();
  /// Recast and Detour on `geometry`; empty when nothing walkable came out (with a log line).
  static std::vector<std::uint8_t> Bake(const NavGeometry& geometry, const NavMeshSettings& settings);
};

}  // namespace engine
