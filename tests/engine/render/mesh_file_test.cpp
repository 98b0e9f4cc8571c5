// Mesh files: shapes combined from parts, the mesh asset kind, the game's own mesh content, and
// errors that lead to the file and field at fault.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/reflect/asset_registry.h"
#include "engine/reflect/content.h"
#include "engine/reflect/load_error.h"
#include "engine/reflect/read_context.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_file.h"
#include "mesh_checks.h"

namespace {

using engine::Json;
using engine::MeshData;

// Builds meshes from JSON, first from text through MeshFile::ReadShape and then from files through
// an AssetRegistry. Read serves the tests of good shapes, which check the combined arrays, bounds
// and bones against numbers worked out from the parameters. The error table runs one test per row
// and compares the file, field and message of the LoadError. The asset tests write their own
// content folder, or walk the game's meshes and apply the shared checks to each.
MeshData Read(const char* text) {
  engine::ReadContext context("meshes/test.json");
  return engine::MeshFile::ReadShape(Json::parse(text), context);
}

// Builds the box and the rim alone as well, so that the combined counts and volume can be checked
// against sums rather than fixed numbers.
TEST(MeshFile, PartsCombineIntoOneMesh) {
  const MeshData box = Read(R"({"generator": "box", "size": [1, 1, 1]})");
  const MeshData rim = Read(R"({"generator": "cylinder", "radius": 0.6, "height": 0.1, "segments": 12})");
  const MeshData combined = Read(R"({
    "generator": "box", "size": [1, 1, 1],
    "parts": [
      {"generator": "cylinder", "radius": 0.6, "height": 0.1, "segments": 12, "offset": [0, 2, 0], "color": [1, 0, 0]},
      {"generator": "cylinder", "radius": 0.6, "height": 0.1, "segments": 12, "offset": [0, -2, 0], "rotation": [90, 0, 0]}
    ]})");
  // Consistency comes first, since it proves the indices are in range before the other checks read
  // positions through them.
  mesh_test::ExpectConsistent(combined);
  mesh_test::ExpectWindingMatchesNormals(combined);
  mesh_test::ExpectClosed(combined);
  ASSERT_EQ(combined.vertexCount(), box.vertexCount() + 2 * rim.vertexCount());
  ASSERT_EQ(combined.triangleCount(), box.triangleCount() + 2 * rim.triangleCount());
  // Moving or turning a closed part leaves its volume unchanged, and the three parts do not
  // overlap, so the volumes simply add up.
  EXPECT_NEAR(mesh_test::Volume(combined), mesh_test::Volume(box) + 2 * mesh_test::Volume(rim), 1e-4f);

  // Unpainted geometry stays white; the painted part carries its colour.
  ASSERT_EQ(combined.colors.size(), combined.vertexCount());
  // Vertices lie in the order box, first rim, second rim: the shape's own geometry comes before
  // its parts, and the parts keep their listed order.
  const std::size_t firstRim = box.vertexCount();
  const std::size_t secondRim = firstRim + rim.vertexCount();
  for (std::size_t v = 0; v < combined.vertexCount(); ++v) {
    // One painted part gives the whole mesh a colour array, so the others need white filled in. A
    // colour of three numbers gets an alpha of 1.
    const glm::vec4 expected = (v >= firstRim && v < secondRim) ? glm::vec4(1, 0, 0, 1) : glm::vec4(1);
    ASSERT_EQ(combined.colors[v], expected) << "vertex " << v;
  }
  // Offsets move the parts; the second rim stands on edge, turned about X.
  glm::vec3 min, max;
  // The top is the flat rim, 2 + 0.1 / 2 = 2.05. The bottom is the rim on edge, where the radius
  // counts instead of half the height: -2 - 0.6 = -2.6. The largest z is the flat rim's radius, as
  // the box reaches only 0.5.
  combined.Bounds(min, max);
  EXPECT_NEAR(max.y, 2.05f, 1e-4f);
  EXPECT_NEAR(min.y, -2.6f, 1e-4f);
  EXPECT_NEAR(max.z, 0.6f, 1e-4f);
}

// The outer shape has no generator of its own, only parts, and its offset and rotation apply on
// top of theirs.
TEST(MeshFile, AShapeMovesItsPartsWithIt) {
  const MeshData tree = Read(R"({
    "offset": [10, 0, 0], "rotation": [0, 90, 0],
    "parts": [
      {"generator": "cylinder", "radius": 0.2, "height": 2, "offset": [0, 1, 0], "color": "#5A3A1E"},
      {"generator": "cone", "radius": 1, "height": 3, "offset": [0, 3.5, 0], "color": [0.1, 0.4, 0.15]}
    ]})");
  glm::vec3 min, max;
  tree.Bounds(min, max);
  // The trunk runs from 0 to 2 and the cone, centred at 3.5 with height 3, from 2 to 5.
  EXPECT_NEAR(min.y, 0.0f, 1e-4f);
  EXPECT_NEAR(max.y, 5.0f, 1e-4f);
  // Rotation is applied before the offset. The other order would swing the offset of 10 from the x
  // axis onto the z axis.
  EXPECT_NEAR((min.x + max.x) * 0.5f, 10.0f, 1e-4f);
  EXPECT_NEAR((min.z + max.z) * 0.5f, 0.0f, 1e-4f);

  // The quarter turn about Y puts the length of 4 along x, so x reaches 2 and z only 0.5. Normals
  // have to turn with the positions, or the winding check below fails.
  const MeshData turned = Read(R"({"generator": "box", "size": [1, 1, 4], "rotation": [0, 90, 0]})");
  turned.Bounds(min, max);
  EXPECT_NEAR(max.x, 2.0f, 1e-4f);
  EXPECT_NEAR(max.z, 0.5f, 1e-4f);
  mesh_test::ExpectWindingMatchesNormals(turned);
}

TEST(MeshFile, PartsKeepTheirBones) {
  const MeshData scene = Read(R"({
    "parts": [
      {"generator": "car_body"},
      {"generator": "humanoid", "offset": [0.4, 0.3, 0.2]}
    ]})");
  // The bones of the parts are joined in order: the car's four take indices 0 to 3, so the
  // humanoid's start at 4. Parent indices must move by the same amount, which is why bone 5 names
  // 4, the hips, as its parent. Bone positions follow the part's offset too, here 0.4 in x.
  ASSERT_EQ(scene.bones.size(), 4u + 17u);
  EXPECT_EQ(scene.bones[4].name, "hips");
  EXPECT_EQ(scene.bones[5].parent, 4);
  EXPECT_NEAR(scene.bones[4].position.x, 0.4f, 1e-5f);
}

// One bad document and the error it must give. The field is compared whole, while the message need
// only contain the given text. The struct holds bare pointers, so whatever owns the text must
// outlive the tests.
struct ErrorCase {
  const char* name;
  const char* document;
  const char* field;
  const char* message;
};

class MeshFileErrors : public testing::TestWithParam<ErrorCase> {};

// Only a LoadError is caught; any other exception leaves the test body and fails the test. Reading
// without an error reaches FAIL.
TEST_P(MeshFileErrors, NameTheFileAndField) {
  const ErrorCase& c = GetParam();
  engine::ReadContext context("meshes/broken.json");
  try {
    engine::MeshFile::ReadShape(Json::parse(c.document), context);
    FAIL() << "no error";
  } catch (const engine::LoadError& e) {
    EXPECT_EQ(e.file(), "meshes/broken.json");
    EXPECT_EQ(e.field(), c.field);
    EXPECT_NE(e.message().find(c.message), std::string::npos) << e.what();
  }
}

// Files small enough to write by hand that would ask for more than memory or patience holds.
std::string Repeated(const std::string& open, const std::string& item, int count, const std::string& close) {
  std::string text = open;
  // The separator goes before each item but the first, so three items "0" between "[" and "]" give
  // "[0, 0, 0]".
  for (int i = 0; i < count; ++i) text += (i > 0 ? ", " : "") + item;
  return text + close;
}
// One point over the limit of 4096; the outline below is likewise one over 256. These strings must
// be defined above kErrors, which stores their c_str() pointers while it is initialised, and they
// must stay unchanged afterwards.
const std::string kLongRoad = Repeated(R"({"generator": "road", "points": [)", "[0, 0, 0]", 4097, "]}");
const std::string kLongOutline = Repeated(R"({"generator": "extrusion", "outline": [)", "[0, 0]", 257, "]}");
// The limit is on the whole mesh, not on a part: the error is expected at parts[31], so thirty-one
// spheres fit and the thirty-second goes over.
const std::string kManyFineSpheres =
    Repeated(R"({"parts": [)", R"({"generator": "sphere", "rings": 256, "segments": 256})", 40, "]}");

// Fields are paths from the root of the document, with list indices from 0, so a misspelt key in
// the second part is "parts[1].radiu". Most rows break a single rule. The crossing outline is a
// bow tie whose two halves cancel to a signed area of 0, and the car without windows has hood,
// roof and trunk shares of 0.4 + 0.4 + 0.2 = 1, which leaves nothing for the glass.
const ErrorCase kErrors[] = {
    {"TerrainTooFine", R"({"generator": "terrain", "resolution": 4097})", "resolution", "must be between 2 and 1025"},
    {"RoadTooLong", kLongRoad.c_str(), "points", "needs 2 to 4096 points, has 4097"},
    {"OutlineTooLong", kLongOutline.c_str(), "outline", "needs 3 to 256 points, has 257"},
    {"TooManyVertices", kManyFineSpheres.c_str(), "parts[31]", "the mesh has more than 2097152 vertices"},
    {"UnknownGenerator", R"({"generator": "boxx"})", "generator", "there is no mesh generator 'boxx'"},
    {"GeneratorNotAString", R"({"generator": 3})", "generator", "expects the name of a mesh generator"},
    {"UnknownParameter", R"({"generator": "box", "sise": [1, 1, 1]})", "sise", "is not a parameter of the 'box' generator (it takes size)"},
    {"WrongShape", R"({"generator": "box", "size": [1, 1]})", "size", "expects an array of 3 numbers"},
    {"NegativeRadius", R"({"generator": "sphere", "radius": -1})", "radius", "must be at least"},
    {"FractionalSegments", R"({"generator": "cylinder", "segments": 7.5})", "segments", "expects a whole number"},
    {"TooFewSegments", R"({"generator": "cylinder", "segments": 2})", "segments", "must be between 3 and 256"},
    {"NotABool", R"({"generator": "cylinder", "caps": "yes"})", "caps", "expects true or false"},
    {"UnknownParameterInAPart", R"({"parts": [{"generator": "box"}, {"generator": "cylinder", "radiu": 1}]})",
     "parts[1].radiu", "is not a parameter of the 'cylinder' generator"},
    {"UnknownGeneratorInANestedPart", R"({"parts": [{"parts": [{"generator": "pyramid"}]}]})", "parts[0].parts[0].generator",
     "no mesh generator 'pyramid'"},
    {"TerrainHeightCount", R"({"generator": "terrain", "resolution": 3, "heights": [0, 0]})", "heights",
     "a terrain of resolution 3 needs 9 heights, it has 2"},
    {"TerrainHeightRange", R"({"generator": "terrain", "resolution": 2, "heights": [0, 0, 2, 0]})", "heights[2]",
     "must be between 0 and 1"},
    {"SplatBandKey", R"({"generator": "terrain", "resolution": 2, "heights": [0, 0, 0, 0], "splat": [{"colour": [1, 1, 1]}]})",
     "splat[0].colour", "is not a parameter of a terrain splat band"},
    {"SplatBandRange", R"({"generator": "terrain", "resolution": 2, "heights": [0, 0, 0, 0], "splat": [{"slope": [50, 10]}]})",
     "splat[0].slope", "min not above max"},
    {"LatheLeftOfTheAxis", R"({"generator": "lathe", "profile": [[0, 0], [-1, 1]]})", "profile[1]", "left of the axis"},
    {"LatheMissingProfile", R"({"generator": "lathe"})", "profile", "is required"},
    {"ExtrusionCrossing", R"({"generator": "extrusion", "outline": [[0, 0], [1, 1], [1, 0], [0, 1]]})", "outline",
     "no area or crosses itself"},
    {"RoadBankCount", R"({"generator": "road", "points": [[0, 0, 0], [0, 0, 5]], "bank": [1]})", "bank", "one angle per point"},
    {"RoadStraightUp", R"({"generator": "road", "points": [[0, 0, 0], [0, 5, 0]]})", "points", "straight up"},
    {"CarWheelsTooFarApart", R"({"generator": "car_body", "wheelbase": 4.5})", "wheelbase", "do not fit inside the length"},
    {"CarWells", R"({"generator": "car_body", "wells": "square"})", "wells", "expects one of arch, flat"},
    {"CarNoRoomForWindows", R"({"generator": "car_body", "hood": 0.4, "roof": 0.4, "trunk": 0.2})", "roof", "no room"},
    {"HumanoidBlend", R"({"generator": "humanoid", "blend": 0.7})", "blend", "between 0 and 0.5"},
    {"PartsOnlyWithParameters", R"({"size": [1, 1, 1], "parts": [{"generator": "box"}]})", "size", "parts only"},
    {"NothingToBuild", R"({})", "", "needs a \"generator\" or \"parts\""},
    {"EmptyParts", R"({"parts": []})", "parts", "expects a list of shapes"},
    {"PartNotAnObject", R"({"parts": [3]})", "parts[0]", "a mesh shape is an object"},
    {"BadColour", R"({"generator": "box", "color": "blue"})", "color", "expects a colour"},
    {"BadRotation", R"({"generator": "box", "rotation": [1, 2]})", "rotation", "expects a rotation"},
    {"BadOffset", R"({"generator": "box", "offset": 1})", "offset", "expects an array of 3 numbers"},
};
// The row's name becomes part of the test's name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Files, MeshFileErrors, testing::ValuesIn(kErrors),
                         [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// A content root on disk that lives as long as the object. The process id in its name keeps test
// processes running side by side apart.
class TempContentFolder {
 public:
  TempContentFolder() {
    std::mt19937 random(20240611u);
    root_ = std::filesystem::temp_directory_path() /
            ("vornhaul-mesh-test-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(root_ / "meshes");
  }
  ~TempContentFolder() {
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  // The path includes the folder and the extension. Only "meshes" exists under the root, and
  // opening a stream creates no folders.
  void Write(const std::string& relative, const std::string& text) const { std::ofstream(root_ / relative) << text; }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

TEST(MeshAssetKind, LoadsMeshesByPathAndNamesBrokenFiles) {
  const engine::AssetRegistry::Kind* kind = engine::AssetRegistry::KindOfFolder("meshes");
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->extension, ".json");
  EXPECT_EQ(kind->typeName, "Mesh");
  EXPECT_EQ(kind->type, std::type_index(typeid(engine::Mesh)));

  // Declared before the registry, so the folder is removed only after the registry is gone.
  TempContentFolder content;
  content.Write("meshes/crate.json", R"({"generator": "box", "size": [1, 2, 3]})");
  // The size is valid; the fault is the key "colour", since shapes take "color".
  content.Write("meshes/broken.json", R"({"generator": "box", "size": [1, 2, 3], "colour": [1, 0, 0]})");
  engine::AssetRegistry registry{engine::ContentDirectory(content.root())};
  const std::shared_ptr<const engine::Mesh> crate = *registry.Load<engine::Mesh>("meshes/crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->name(), "meshes/crate");
  // A box is centred on its origin, so its upper corner is half its size: 1, 2, 3 gives 0.5, 1,
  // 1.5.
  EXPECT_EQ(crate->boundsMax(), glm::vec3(0.5f, 1.0f, 1.5f));
  EXPECT_EQ(*registry.Load<engine::Mesh>("meshes/crate"), crate);  // loaded once, shared
  // LoadFile takes the path with its extension, while Load takes it without.
  if (const auto loaded = registry.LoadFile("meshes/broken.json"); loaded.ok()) {
    FAIL() << "no error";
  } else {
    const engine::LoadError& e = loaded.error();
    EXPECT_EQ(e.file(), "meshes/broken.json");
    EXPECT_EQ(e.field(), "colour");
  }
}

TEST(MeshAssetKind, TheGamesMeshesLoad) {
  const std::filesystem::path root = engine::Content::DefaultRoot();
  engine::AssetRegistry registry{engine::ContentDirectory(root)};
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(root / "meshes")) {
    if (entry.path().extension() != ".json") continue;
    // The stem drops ".json", giving the form that Load expects.
    const std::string path = "meshes/" + entry.path().stem().string();
    SCOPED_TRACE(path);
    const std::shared_ptr<const engine::Mesh> mesh = *registry.Load<engine::Mesh>(path);
    // Closedness is not asked for here, as generators such as road and terrain make open surfaces.
    mesh_test::ExpectConsistent(mesh->data());
    mesh_test::ExpectWindingMatchesNormals(mesh->data());
    ++count;
  }
  // An empty folder would pass the loop without a single check. A lower bound still lets meshes be
  // added.
  EXPECT_GE(count, 9);
  EXPECT_EQ((*registry.Load<engine::Mesh>("meshes/humanoid"))->data().bones.size(), 17u);
  EXPECT_EQ((*registry.Load<engine::Mesh>("meshes/car_body"))->data().bones.size(), 4u);
}

}  // namespace
