// The generators' shapes: sound arrays, fronts facing out, closed where they should be, and the
// size the parameters ask for.
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "engine/reflect/load_error.h"
#include "engine/reflect/read_context.h"
#include "engine/render/mesh_generators.h"
#include "mesh_checks.h"

namespace {

using engine::Json;
using engine::MeshData;

// Runs each mesh generator directly, found by name in MeshGenerators, without going through a mesh
// file. The table of shapes gives parameters with the expected bounds, and for closed shapes a
// volume, and three parameterised tests apply the shared mesh checks to every row. The tests after
// them fix the winding convention on a box, compare two sphere resolutions and check that the
// built-in names are listed. An unknown generator name fails the test and yields an empty mesh.
MeshData Generate(const std::string& generator, const char* params) {
  engine::ReadContext context("meshes/test.json");
  MeshData mesh;
  const engine::MeshGenerators::Function* function = engine::MeshGenerators::Find(generator);
  EXPECT_NE(function, nullptr) << generator;
  if (function != nullptr) (*function)(Json::parse(params), mesh, context);
  return mesh;
}

// One generator call and the shape it must give. The bounds are used twice: as the expected
// extent, and for the centre that a convex shape's triangles must face away from.
struct ShapeCase {
  const char* name;
  const char* generator;
  const char* params;
  glm::vec3 min;
  glm::vec3 max;
  // False skips the watertight test, and with it the volume and convexity checks.
  bool closed;
  bool convex;
  float volume;  // expected enclosed volume, or 0 for "positive" (closed shapes only)
  // A fraction of the volume, not an absolute amount: 0.01 on a volume of 8 would allow 0.08
  // either way.
  float volumeTolerance;
};

constexpr float kPi = glm::pi<float>();

// Inner size 1.6 x 0.6 x 3.6 around which the 0.2 rounding runs.
const float kRoundedBoxVolume = 1.6f * 0.6f * 3.6f + 2 * 0.2f * (1.6f * 0.6f + 0.6f * 3.6f + 1.6f * 3.6f) +
                                kPi * 0.04f * (1.6f + 0.6f + 3.6f) + 4.0f / 3.0f * kPi * 0.008f;

// Curved shapes have flat facets, so their volume falls short of the exact formula and needs a
// tolerance: 32 segments enclose about 99.4% of a true cylinder. Segment counts of the plain round
// shapes are multiples of four, so that vertices lie on both axes and the bounds reach the full
// radius; ten segments would reach only about 0.951 of it on one axis. The concave outline has an
// area of 2 × 1 + 1 × 2 = 4, which at depth 0.5 gives 2. The clockwise row lists the same outline
// in reverse and must give the same solid.
const ShapeCase kShapes[] = {
    {"Box", "box", R"({"size": [2, 1, 4]})", {-1, -0.5f, -2}, {1, 0.5f, 2}, true, true, 8.0f, 1e-4f},
    {"RoundedBox", "rounded_box", R"({"size": [2, 1, 4], "radius": 0.2, "segments": 4})", {-1, -0.5f, -2}, {1, 0.5f, 2},
     true, true, kRoundedBoxVolume, 0.02f},
    {"RoundedBoxFullyRound", "rounded_box", R"({"size": [1, 1, 1], "radius": 0.5, "segments": 6})", {-0.5f, -0.5f, -0.5f},
     {0.5f, 0.5f, 0.5f}, true, true, 4.0f / 3.0f * kPi * 0.125f, 0.04f},
    {"Cylinder", "cylinder", R"({"radius": 0.5, "height": 2, "segments": 32})", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true,
     true, kPi * 0.25f * 2.0f, 0.01f},
    {"OpenTube", "cylinder", R"({"radius": 0.5, "height": 2, "segments": 8, "caps": false})", {-0.5f, -1, -0.5f},
     {0.5f, 1, 0.5f}, false, false, 0, 0},
    {"Cone", "cone", R"({"radius": 1, "height": 2, "segments": 32})", {-1, -1, -1}, {1, 1, 1}, true, true,
     kPi / 3.0f * 2.0f, 0.01f},
    {"Sphere", "sphere", R"({"radius": 1, "rings": 16, "segments": 32})", {-1, -1, -1}, {1, 1, 1}, true, true,
     4.0f / 3.0f * kPi, 0.03f},
    {"Capsule", "capsule", R"({"radius": 0.5, "height": 3, "segments": 32, "rings": 8})", {-0.5f, -1.5f, -0.5f},
     {0.5f, 1.5f, 0.5f}, true, true, kPi * 0.25f * 2.0f + 4.0f / 3.0f * kPi * 0.125f, 0.02f},
    {"LatheBarrel", "lathe", R"({"profile": [[0, 0], [0.4, 0], [0.5, 0.5], [0.4, 1], [0, 1]], "segments": 24})",
     {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, true, true, 0, 0},
    {"LatheVaseHardEdges", "lathe",
     R"({"profile": [[0, 0], [0.3, 0], [0.3, 0.2], [0.1, 0.5], [0.25, 1], [0, 1]], "segments": 12, "smoothAngle": 0})",
     {-0.3f, 0, -0.3f}, {0.3f, 1, 0.3f}, true, false, 0, 0},
    {"ExtrusionConcave", "extrusion", R"({"outline": [[0, 0], [2, 0], [2, 1], [1, 1], [1, 3], [0, 3]], "depth": 0.5})",
     {0, 0, -0.25f}, {2, 3, 0.25f}, true, false, 2.0f, 1e-4f},
    {"ExtrusionClockwise", "extrusion", R"({"outline": [[0, 3], [1, 3], [1, 1], [2, 1], [2, 0], [0, 0]], "depth": 0.5})",
     {0, 0, -0.25f}, {2, 3, 0.25f}, true, false, 2.0f, 1e-4f},
    {"Terrain", "terrain", R"({"resolution": 3, "size": [10, 2, 20], "heights": [0, 0.5, 0, 0.25, 1, 0.25, 0, 0, 0]})",
     {0, 0, 0}, {10, 2, 20}, false, false, 0, 0},
    {"StraightRoad", "road", R"({"points": [[0, 0, 0], [0, 0, 10], [0, 0, 20]], "width": 4})", {-2, 0, 0}, {2, 0, 20},
     false, false, 0, 0},
    {"Humanoid", "humanoid", R"({"height": 1.8})", {-0.89f, 0, -0.11f}, {0.89f, 1.8f, 0.18f}, true, false, 0, 0},
    {"SmallHumanoid", "humanoid", R"({"height": 0.9, "segments": 5})", {-0.445f, 0, -0.055f}, {0.445f, 0.9f, 0.09f}, true,
     false, 0, 0},
    {"Sedan", "car_body", R"({"length": 4.6, "width": 1.8, "height": 1.45, "clearance": 0.16})", {-0.9f, 0.16f, -2.3f},
     {0.9f, 1.45f, 2.3f}, true, false, 0, 0},
    {"VanWithFlatWells", "car_body",
     R"({"length": 5, "width": 2, "height": 2, "hood": 0.15, "roof": 0.6, "trunk": 0.05, "wells": "flat"})",
     {-1, 0.16f, -2.5f}, {1, 2, 2.5f}, true, false, 0, 0},
};

class MeshShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapes, HaveSoundArraysAndFrontsWhereTheNormalsPoint) {
  const MeshData mesh = Generate(GetParam().generator, GetParam().params);
  mesh_test::ExpectConsistent(mesh);
  mesh_test::ExpectWindingMatchesNormals(mesh);
}

// The bounds are absolute, so this also checks where the origin lies: a box is centred on it,
// while a terrain starts at it.
TEST_P(MeshShapes, SpanTheSizeTheParametersAskFor) {
  const MeshData mesh = Generate(GetParam().generator, GetParam().params);
  glm::vec3 min, max;
  mesh.Bounds(min, max);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(min[axis], GetParam().min[axis], 1e-4f) << "axis " << axis;
    EXPECT_NEAR(max[axis], GetParam().max[axis], 1e-4f) << "axis " << axis;
  }
}

TEST_P(MeshShapes, ClosedShapesAreWatertightAndFaceOutwards) {
  const ShapeCase& shape = GetParam();
  const MeshData mesh = Generate(shape.generator, shape.params);
  if (!shape.closed) GTEST_SKIP() << "an open surface";
  // The signed volume means something only for a closed surface, so closedness is checked first.
  mesh_test::ExpectClosed(mesh);
  const float volume = mesh_test::Volume(mesh);
  if (shape.volume > 0.0f) {
    EXPECT_NEAR(volume, shape.volume, shape.volume * shape.volumeTolerance);
  } else {
    // A mesh turned inside out is still closed; only the sign of its volume gives it away.
    EXPECT_GT(volume, 0.0f);
  }
  // The middle of the bounds lies inside each convex shape here. A concave shape can rightly have
  // faces that look towards it, so those rows are left out.
  if (shape.convex) mesh_test::ExpectFacingAwayFrom(mesh, (shape.min + shape.max) * 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Generators, MeshShapes, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST(MeshGenerators, TheTopOfABoxIsCounterClockwiseSeenFromAbove) {
  // A camera above looking down with +Z up on screen has +X to its right (left-handed world), so
  // on screen a point (x, z) sits at (x, z); counter-clockwise there is a positive area.
  const MeshData mesh = Generate("box", R"({"size": [1, 1, 1]})");
  int topTriangles = 0;
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    const glm::vec3& a = mesh.positions[mesh.indices[t]];
    const glm::vec3& b = mesh.positions[mesh.indices[t + 1]];
    const glm::vec3& c = mesh.positions[mesh.indices[t + 2]];
    // Keeps triangles with all three corners at the top, y = 0.5. Side faces have corners there
    // too, but also at least one below.
    if (a.y < 0.5f || b.y < 0.5f || c.y < 0.5f) continue;
    ++topTriangles;
    EXPECT_GT((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x), 0.0f);
  }
  // The top is one quad, so two triangles; the count also proves that the loop checked something.
  EXPECT_EQ(topTriangles, 2);
}

TEST(MeshGenerators, MoreSegmentsGiveMoreTrianglesOfTheSameShape) {
  const MeshData coarse = Generate("sphere", R"({"radius": 2, "rings": 6, "segments": 8})");
  const MeshData fine = Generate("sphere", R"({"radius": 2, "rings": 24, "segments": 48})");
  // 24 × 48 = 1152 cells against 6 × 8 = 48 is 24 times as many, so a factor of 10 leaves room for
  // the poles, where cells shrink to triangles.
  EXPECT_GT(fine.triangleCount(), 10 * coarse.triangleCount());
  for (const MeshData* mesh : {&coarse, &fine})
    for (const glm::vec3& p : mesh->positions) ASSERT_NEAR(glm::length(p), 2.0f, 1e-4f);
  // Both approach the true volume from below; the finer one is closer.
  const float exact = 4.0f / 3.0f * kPi * 8.0f;
  // The vertices lie on the sphere, so the flat triangles between them cut inside it and the
  // volume stays below the exact value, about 33.5.
  EXPECT_LT(mesh_test::Volume(coarse), mesh_test::Volume(fine));
  EXPECT_LT(mesh_test::Volume(fine), exact);
}

TEST(MeshGenerators, EveryBuiltInIsListed) {
  const std::vector<std::string> names = engine::MeshGenerators::Names();
  // Checks presence only, so further generators and any order of names are accepted.
  for (const char* name : {"box", "rounded_box", "cylinder", "cone", "sphere", "capsule", "lathe", "extrusion", "terrain",
                           "road", "humanoid", "car_body"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

}  // namespace
