/*
 * Builds a heightfield mesh from JSON parameters. Generate takes its samples from a shared height
 * grid or an inline list, reads the colour bands, and hands everything to Build, which emits one
 * vertex per sample, then two triangles per cell, then the vertex colours. Samples run row by row
 * along Z in both stages, so a vertex index and a height index differ only by the number of
 * vertices already in the mesh.
 */
#include "engine/render/terrain_generator.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/reflect/asset_registry.h"
#include "engine/reflect/height_grid.h"
#include "engine/reflect/read_context.h"
#include "engine/render/mesh_params.h"

namespace engine {
namespace {
glm::vec2 Range(MeshParams& p, const char* name, glm::vec2 fallback, float min, float max) {
  if (!p.Has(name)) {
    p.FloatList(name);  // marks it as a parameter of the band for the error listing
    return fallback;
  }
  const std::vector<float> values = p.FloatList(name, min, max);
  // Puts the name back in scope for the failure below. The return line indexes two values, so it
  // relies on Fail not returning.
  ReadContext::FieldScope scope(p.context(), name);
  if (values.size() != 2 || values[0] > values[1]) p.context().Fail("expects [min, max] with min not above max");
  return {values[0], values[1]};
}
}  // namespace

void TerrainGenerator::Generate(const Json& params, MeshData& out, ReadContext& context) {
  MeshParams p("the 'terrain' generator", params, context);
  // 1025 x 1025 vertices is eight times finer than any terrain patch, and within a mesh's budget.
  constexpr int kMaxResolution = 1025;
  const glm::vec3 size = p.Vec3("size", glm::vec3(100.0f, 10.0f, 100.0f), 1e-4f);
  int resolution = 0;
  std::vector<float> heights;
  if (p.Has("heightGrid")) {
    // A level's ground: the heights its collider reads too, every `step`-th sample for a far version.
    const std::string path = p.String("heightGrid");
    const int step = p.Int("step", 1, 1, 64);
    std::shared_ptr<const HeightGrid> grid;
    {
      ReadContext::FieldScope scope(context, "heightGrid");
      if (context.assets == nullptr) context.Fail("names a height grid where no assets can be loaded");
      grid = context.assets->Get<HeightGrid>(path, &context);
      // The step must land on the last row and column, or the far version would lose the grid's
      // edge and stretch the rest over the full size. With 9 samples a side, a step of 4 takes 0,
      // 4 and 8, giving 3 vertices; a step of 3 would stop at 6 and is refused.
      if ((grid->resolution - 1) % step != 0)
        context.Fail("a step of " + std::to_string(step) + " does not divide the grid's " +
                     std::to_string(grid->resolution - 1) + " cells");
      resolution = (grid->resolution - 1) / step + 1;
      // Checked after thinning, so a grid above the limit can still be used with a large enough
      // step.
      if (resolution > kMaxResolution)
        context.Fail("gives " + std::to_string(resolution) + " vertices a side, more than " + std::to_string(kMaxResolution));
    }
    heights.reserve(std::size_t(resolution) * std::size_t(resolution));
    for (int j = 0; j < grid->resolution; j += step)
      for (int i = 0; i < grid->resolution; i += step) heights.push_back(grid->heights[std::size_t(j) * std::size_t(grid->resolution) + std::size_t(i)]);
  } else {
    // Two a side is the smallest surface, a single cell; Build divides by resolution - 1.
    resolution = p.Int("resolution", 2, 2, kMaxResolution);
    heights = p.FloatList("heights", 0.0f, 1.0f);
    const std::size_t count = std::size_t(resolution) * std::size_t(resolution);
    if (heights.size() != count) {
      ReadContext::FieldScope scope(context, "heights");
      context.Fail("a terrain of resolution " + std::to_string(resolution) + " needs " + std::to_string(count) +
                   " heights, it has " + std::to_string(heights.size()));
    }
  }
  std::vector<Band> bands;
  if (const Json* list = p.ObjectList("splat")) {
    ReadContext::FieldScope field(context, "splat");
    for (std::size_t i = 0; i < list->size(); ++i) {
      ReadContext::FieldScope element(context, "[" + std::to_string(i) + "]");
      MeshParams band("a terrain splat band", (*list)[i], context);
      // The defaults of Band double as fallbacks: a band that gives only a colour covers every
      // height and slope, so any band listed after it has no effect.
      Band b;
      b.color = band.Color("color", b.color);
      b.height = Range(band, "height", b.height, 0.0f, 1.0f);
      b.slope = Range(band, "slope", b.slope, 0.0f, 90.0f);
      band.Finish();
      bands.push_back(b);
    }
  }
  p.Finish();
  MeshBuilder builder(out);
  Build(resolution, size, heights, bands, builder);
}

// Needs a resolution of at least 2 and resolution² heights; neither is checked here, and the
// lookups below index straight into the list.
void TerrainGenerator::Build(int resolution, const glm::vec3& size, const std::vector<float>& heights,
                             const std::vector<Band>& bands, MeshBuilder& builder) {
  const float cellX = size.x / float(resolution - 1);
  const float cellZ = size.z / float(resolution - 1);
  auto h = [&](int i, int j) {
    i = std::clamp(i, 0, resolution - 1);
    j = std::clamp(j, 0, resolution - 1);
    return heights[std::size_t(j) * std::size_t(resolution) + std::size_t(i)] * size.y;
  };
  const auto first = static_cast<std::uint32_t>(builder.mesh().positions.size());
  std::vector<glm::vec4> colors;
  for (int j = 0; j < resolution; ++j) {
    for (int i = 0; i < resolution; ++i) {
      // Central differences (one-sided at the border) for a smooth look across the cells.
      const int i0 = std::max(i - 1, 0), i1 = std::min(i + 1, resolution - 1);
      const int j0 = std::max(j - 1, 0), j1 = std::min(j + 1, resolution - 1);
      // Divides by the cells really spanned, two inside the patch and one at its border, so the
      // gradient keeps its scale at the edge.
      const float dx = (h(i1, j) - h(i0, j)) / (float(i1 - i0) * cellX);
      const float dz = (h(i, j1) - h(i, j0)) / (float(j1 - j0) * cellZ);
      const glm::vec3 normal = glm::normalize(glm::vec3(-dx, 1.0f, -dz));
      const float height01 = size.y > 0.0f ? h(i, j) / size.y : 0.0f;
      // The angle between the normal and straight up. A rise of 1 per unit along X alone gives a
      // normal.y of about 0.707 and so 45 degrees. The clamp keeps a rounding error just above 1
      // from turning acos into NaN.
      const float slope = glm::degrees(std::acos(std::clamp(normal.y, -1.0f, 1.0f)));
      glm::vec4 color(1.0f);
      for (const Band& band : bands) {
        if (height01 >= band.height.x && height01 <= band.height.y && slope >= band.slope.x && slope <= band.slope.y) {
          color = band.color;
          break;
        }
      }
      colors.push_back(color);
      builder.Vertex({float(i) * cellX, h(i, j), float(j) * cellZ}, normal,
                     {float(i) / float(resolution - 1), float(j) / float(resolution - 1)});
    }
  }
  const auto row = static_cast<std::uint32_t>(resolution);
  for (std::uint32_t j = 0; j + 1 < row; ++j) {
    for (std::uint32_t i = 0; i + 1 < row; ++i) {
      // For resolution 3 in an empty mesh, the cell at i = 1, j = 0 has v00 = 1, v10 = 2, v01 = 4
      // and v11 = 5, giving triangles 1, 2, 4 and 2, 5, 4.
      const std::uint32_t v00 = first + j * row + i, v10 = v00 + 1, v01 = v00 + row, v11 = v01 + 1;
      // The same diagonal as the collision shape, from (x+1, z) to (x, z+1). Wound for upward
      // faces directly: on a steep slope the vertex normals alone could not be trusted to decide.
      builder.mesh().indices.insert(builder.mesh().indices.end(), {v00, v10, v01, v10, v11, v01});
    }
  }
  if (!bands.empty()) {
    MeshData& mesh = builder.mesh();
    // Colours are matched to vertices by index, so vertices that were in the mesh before this
    // terrain and have no colour yet are filled in as white first.
    mesh.colors.resize(first, glm::vec4(1.0f));
    mesh.colors.insert(mesh.colors.end(), colors.begin(), colors.end());
  }
}

}  // namespace engine
