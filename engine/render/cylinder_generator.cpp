/*
 * Builds a cylinder from up to three sweeps around Y: the wall, then a bottom and a top disc.
 * Generate validates the parameters and passes them to Build.
 */
#include "engine/render/cylinder_generator.h"

#include "engine/render/mesh_params.h"
#include "engine/render/surface_of_revolution.h"

namespace engine {

void CylinderGenerator::Generate(const Json& params, MeshData& out, ReadContext& context) {
  MeshParams p("the 'cylinder' generator", params, context);
  const float radius = p.Float("radius", 0.5f, 1e-4f);
  const float height = p.Float("height", 1.0f, 1e-4f);
  const int segments = p.Int("segments", 16, 3, 256);
  const bool caps = p.Bool("caps", true);
  p.Finish();
  MeshBuilder builder(out);
  Build(radius, height, segments, caps, builder);
}

void CylinderGenerator::Build(float radius, float height, int segments, bool caps, MeshBuilder& builder) {
  const float h = height * 0.5f;
  // Wall normals point straight out, and discs repeat the rim points with vertical normals, which
  // keeps the rims sharp.
  SurfaceOfRevolution::Sweep({{{radius, -h}, {1, 0}, 0.0f}, {{radius, h}, {1, 0}, 1.0f}}, segments, builder);
  if (!caps) return;
  SurfaceOfRevolution::Sweep({{{0, -h}, {0, -1}, 0.0f}, {{radius, -h}, {0, -1}, 1.0f}}, segments, builder);
  // Runs from rim to centre, the reverse of the bottom disc, so the profile continues in one
  // direction: out, up, in.
  SurfaceOfRevolution::Sweep({{{radius, h}, {0, 1}, 0.0f}, {{0, h}, {0, 1}, 1.0f}}, segments, builder);
}

}  // namespace engine
