// A level's ground as one height-grid asset: the terrain mesh and the collider that name it get
// the same surface as from the heights written out in full, a far version takes every step-th
// sample, and a damaged file is refused with what is wrong with it.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>

#include "engine/physics/heightfield_collider.h"
#include "engine/reflect/asset_registry.h"
#include "engine/reflect/height_grid.h"
#include "engine/reflect/load_error.h"
#include "engine/reflect/read_context.h"
#include "engine/render/terrain_generator.h"

namespace {

using engine::Json;
using engine::MeshData;
using testing::HasSubstr;

// Writes small .heights files into a temporary folder and loads them through an AssetRegistry
// rooted there, so that the file format, the terrain generator and the collider are tested
// together. A test calls Write first, then names the grid as "terrain/<name>" in generator
// parameters or in a Load. Good grids are compared exactly with the same heights given inline; bad
// ones are put together from Header and raw floats.
class HeightGridTest : public testing::Test {
 protected:
  // A folder of each test's own: ctest runs the tests of this file side by side, each in its process.
  HeightGridTest()
      : root_(std::filesystem::path(testing::TempDir()) /
              (std::string("height-grid-") + testing::UnitTest::GetInstance()->current_test_info()->name())) {
    // A run that ended before its destructor may have left files here.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "terrain");
  }
  ~HeightGridTest() override { std::filesystem::remove_all(root_); }

  // The temporary stream closes at the end of the statement, so the bytes are on disk before a
  // later load. Binary mode keeps the float bytes unchanged.
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(root_ / "terrain" / (name + ".heights"), std::ios::binary) << bytes;
  }
  // Eight bytes of tag, then the resolution as four bytes in the machine's own order; the cases
  // append the heights after these twelve bytes.
  static std::string Header(std::uint32_t resolution) {
    std::string out = "VHGRID01";
    out.append(reinterpret_cast<const char*>(&resolution), 4);
    return out;
  }
  // The generator finds a named grid through context.assets, so the registry must be set before
  // Generate runs. A LoadError passes through to the caller.
  MeshData Mesh(Json params) {
    engine::ReadContext context("meshes/tile.json");
    context.assets = &assets_;
    MeshData mesh;
    engine::TerrainGenerator::Generate(params, mesh, context);
    return mesh;
  }

  std::filesystem::path root_;
  // Declared after root_ because its initialiser reads root_, and members are built in declaration
  // order.
  engine::AssetRegistry assets_{engine::ContentDirectory(root_)};
};

TEST_F(HeightGridTest, TheMeshAndTheColliderNamingAGridMatchTheHeightsWrittenOut) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  engine::HeightGrid grid;
  grid.resolution = 9;
  // 9 × 9 = 81 samples, drawn within the 0..1 that a grid accepts.
  for (int i = 0; i < 81; ++i) grid.heights.push_back(unit(random));
  Write("tile", engine::HeightGrid::Bytes(grid));
  const Json size = {16.0f, 10.0f, 16.0f};

  const MeshData fromGrid = Mesh({{"heightGrid", "terrain/tile"}, {"size", size}});
  const MeshData written = Mesh({{"resolution", 9}, {"size", size}, {"heights", grid.heights}});
  EXPECT_EQ(fromGrid.positions, written.positions);
  EXPECT_EQ(fromGrid.indices, written.indices);

  // The far version: every other sample, as a 5 × 5 terrain written out.
  std::vector<float> coarse;
  // Samples 0, 2, 4, 6 and 8 of each row and column, 25 in all. The last one is the grid's edge,
  // so the coarse terrain still spans the full size.
  for (int j = 0; j < 9; j += 2)
    for (int i = 0; i < 9; i += 2) coarse.push_back(grid.heights[std::size_t(j * 9 + i)]);
  EXPECT_EQ(Mesh({{"heightGrid", "terrain/tile"}, {"step", 2}, {"size", size}}).positions,
            Mesh({{"resolution", 5}, {"size", size}, {"heights", coarse}}).positions);

  engine::HeightfieldCollider named, inline_;
  named.size = inline_.size = {16.0f, 10.0f, 16.0f};
  named.heightGrid = engine::AssetRef<engine::HeightGrid>("terrain/tile", *assets_.Load<engine::HeightGrid>("terrain/tile"));
  inline_.resolution = 9;
  inline_.heights = grid.heights;
  // Nine samples over 16 metres make 2-metre cells; strides of 0.7 and 0.9 land mostly between
  // samples, so interpolation is compared too.
  for (float x = 0.0f; x <= 16.0f; x += 0.7f)
    for (float z = 0.0f; z <= 16.0f; z += 0.9f) ASSERT_EQ(named.SampleHeight(x, z), inline_.SampleHeight(x, z)) << x << ", " << z;
}

TEST_F(HeightGridTest, ADamagedFileIsRefusedWithWhatIsWrong) {
  const auto heights = [](std::initializer_list<float> values) {
    return std::string(reinterpret_cast<const char*>(std::data(values)), values.size() * sizeof(float));
  };
  struct Case {
    const char* label;
    std::string bytes;
    const char* message;
  };
  // Each file breaks one rule. For example, Header(2) asks for 2 × 2 = 4 heights, so three floats
  // are too few. NaN has its own case because it compares false with both ends of the range.
  const Case cases[] = {
      {"not a grid", "{\"heights\": [0, 0, 0, 0]}", "is not a height grid"},
      {"too coarse", Header(1) + heights({0.0f}), "resolution of 1, not 2 to 4097"},
      {"too few heights", Header(2) + heights({0.0f, 0.5f, 1.0f}), "holds 3 heights for a resolution of 2, which needs 4"},
      {"above the top", Header(2) + heights({0.0f, 0.5f, 1.5f, 0.0f}), "at sample 2, outside 0..1"},
      {"not a number", Header(2) + heights({0.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f}), "at sample 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The distance from the start of the array is the case's index, giving bad_0, bad_1 and so on.
    const std::string name = std::string("bad_") + std::to_string(&c - cases);
    Write(name, c.bytes);
    const auto loaded = assets_.Load<engine::HeightGrid>("terrain/" + name);
    ASSERT_FALSE(loaded);
    EXPECT_THAT(loaded.error().what(), HasSubstr("terrain/" + name + ".heights"));
    EXPECT_THAT(loaded.error().what(), HasSubstr(c.message));
  }
  // A far version's step must divide the grid's cells.
  engine::HeightGrid grid;
  // Four samples make three cells a side, which a step of 2 cannot divide.
  grid.resolution = 4;
  grid.heights.assign(16, 0.5f);
  Write("tile", engine::HeightGrid::Bytes(grid));
  EXPECT_THROW(Mesh({{"heightGrid", "terrain/tile"}, {"step", 2}, {"size", {4, 4, 4}}}), engine::LoadError);
}

}  // namespace
