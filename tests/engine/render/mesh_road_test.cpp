// The road ribbon: through its control points, as wide as asked, banked the right way, with the
// texture running along its length.
#include <gtest/gtest.h>

#include "engine/reflect/read_context.h"
#include "engine/render/road_generator.h"
#include "mesh_checks.h"

namespace {

using engine::MeshData;

MeshData Road(const char* params) {
  engine::ReadContext context("meshes/road.json");
  MeshData mesh;
  engine::RoadGenerator::Generate(engine::Json::parse(params), mesh, context);
  return mesh;
}

// The fields after params restate what the JSON text says, so that the checks can work out
// expected counts and positions without reading it back. Change a case's JSON and its fields
// together.
struct RoadCase {
  const char* name;
  const char* params;
  int segments;
  std::vector<glm::vec3> points;
  float width;
  bool closed;
};

class RoadMesh : public testing::TestWithParam<RoadCase> {};

TEST_P(RoadMesh, PassesThroughItsPointsAtItsWidth) {
  const RoadCase& c = GetParam();
  const MeshData mesh = Road(c.params);
  mesh_test::ExpectConsistent(mesh);
  mesh_test::ExpectWindingMatchesNormals(mesh);
  // A loop has one span per point, as its last point joins back to the first; an open road has one
  // fewer. Each span adds segments cross-sections of two vertices, and one more closes the end:
  // Bend gives 2 * (2 * 5 + 1) = 22 vertices, Loop 2 * (4 * 6 + 1) = 50.
  const std::size_t spans = c.closed ? c.points.size() : c.points.size() - 1;
  ASSERT_EQ(mesh.vertexCount(), 2 * (spans * std::size_t(c.segments) + 1));
  for (std::size_t k = 0; k < mesh.vertexCount(); k += 2) {
    EXPECT_NEAR(glm::distance(mesh.positions[k], mesh.positions[k + 1]), c.width, 1e-3f);
    EXPECT_GT(mesh.normals[k].y, 0.0f);
    // The first pair has nothing before it; k - 2 is the same edge's vertex one cross-section
    // back.
    if (k > 0) {
      EXPECT_GT(mesh.uvs[k].y, mesh.uvs[k - 2].y);  // v grows along the road
    }
  }
  // Running up to and including spans also checks the end. In Loop, i = 4 looks at sample 24,
  // vertices 48 and 49, and 4 % 4 brings the expected point back to the first one.
  for (std::size_t i = 0; i <= spans; ++i) {
    const std::size_t sample = i * std::size_t(c.segments);
    const glm::vec3 centre = (mesh.positions[2 * sample] + mesh.positions[2 * sample + 1]) * 0.5f;
    const glm::vec3 expected = c.points[i % c.points.size()];
    EXPECT_NEAR(glm::distance(centre, expected), 0.0f, 1e-3f) << "point " << i;
  }
}

const RoadCase kRoads[] = {
    {"Bend", R"({"points": [[0, 0, 0], [0, 0, 20], [20, 2, 40]], "width": 6, "segments": 5})", 5,
     {{0, 0, 0}, {0, 0, 20}, {20, 2, 40}}, 6.0f, false},
    {"BankedBend", R"({"points": [[0, 0, 0], [0, 0, 20], [20, 0, 40]], "width": 8, "segments": 4, "bank": [0, 10, 0]})", 4,
     {{0, 0, 0}, {0, 0, 20}, {20, 0, 40}}, 8.0f, false},
    {"Loop", R"({"points": [[0, 0, 0], [30, 0, 0], [30, 0, 30], [0, 1, 30]], "width": 7, "segments": 6, "closed": true})",
     6, {{0, 0, 0}, {30, 0, 0}, {30, 0, 30}, {0, 1, 30}}, 7.0f, true},
};
INSTANTIATE_TEST_SUITE_P(Ribbons, RoadMesh, testing::ValuesIn(kRoads),
                         [](const testing::TestParamInfo<RoadCase>& info) { return std::string(info.param.name); });

TEST(RoadMesh, PositiveBankRaisesTheLeftEdge) {
  // Heading +Z: left is -X. Vertex pairs are (left, right).
  const MeshData level = Road(R"({"points": [[0, 0, 0], [0, 0, 10]], "width": 4, "segments": 2})");
  const MeshData banked = Road(R"({"points": [[0, 0, 0], [0, 0, 10]], "width": 4, "segments": 2, "bank": [30, 30]})");
  for (std::size_t k = 0; k < level.vertexCount(); k += 2) {
    EXPECT_LT(level.positions[k].x, level.positions[k + 1].x);
    EXPECT_NEAR(level.positions[k].y, level.positions[k + 1].y, 1e-5f);
    EXPECT_NEAR(banked.positions[k].y - banked.positions[k + 1].y, 4.0f * 0.5f, 1e-3f);  // sin 30 × width
    EXPECT_GT(banked.normals[k].x, 0.0f);  // it faces into the right-hand bend it is banked for
  }
}

TEST(RoadMesh, ClosedLoopsMeetWhereTheyStarted) {
  const MeshData loop = Road(R"({"points": [[0, 0, 0], [30, 0, 0], [30, 0, 30], [0, 0, 30]], "closed": true, "uvLength": 5})");
  // The end of a loop is a second pair of vertices at the starting place, not a reuse of the first
  // pair, which lets v go on growing up to the seam. The count comes from the mesh because these
  // parameters leave segments out.
  const std::size_t last = loop.vertexCount() - 2;
  EXPECT_NEAR(glm::distance(loop.positions[0], loop.positions[last]), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(loop.positions[1], loop.positions[last + 1]), 0.0f, 1e-4f);
}

}  // namespace
