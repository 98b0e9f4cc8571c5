// The level-building subcommands of vornhaul-scene on a small level: each runs one operation of the
// level's zombie placement tool on the scene file and writes it back; the written file is read
// back to see what changed, and a scene without the tool is refused untouched.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/temp_data_dir.h"
#include "engine/reflect/json.h"
#include "scene_tool.h"

using testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// The three Runers differ in what the operations look at: one has the template's plain name, one a
// "(2)" suffix, one is inactive. One Rock has a name and scale of its own, the other takes its
// name from the template. The raw string has the delimiter json because "Runer (2)" contains a
// bracket and quote that would end a plain one.
constexpr const char* kLevel = R"json({"objects": [
  {"name": "Placement", "components": [{"type": "ZombieDotSpawner", "fields": {
    "zombiePrefabs": [{"template": "Runer"}], "zombieDotObject": {"template": "ZombieDot"},
    "spawnedPrefabs": [{"template": "Rock"}, {"template": "Fence"}]}}]},
  {"template": "Runer", "name": "Runer", "transform": {"position": [1, 0, 2]}},
  {"template": "Runer", "name": "Runer (2)", "transform": {"position": [3, 0, 4]}},
  {"template": "Runer", "name": "Runer", "active": false, "transform": {"position": [5, 0, 6]}},
  {"template": "Rock", "name": "Rock (7)", "transform": {"position": [10, 1, 0], "scale": [2, 2, 2]}},
  {"template": "Rock", "transform": {"position": [20, 1, 0]}},
  {"name": "Ground"}
]})json";

// A content folder in a temporary directory, with the level and the templates it uses. Each test
// makes its own, so what the operations of one test write does not reach another.
class Level {
 public:
  Level() {
    Write("project.json", R"({"scenes": ["Level", "Empty"]})");
    Write("locale/terms.csv", "Key,English [en],Russian [ru]\n");
    // A zombie is a figure of many objects, not one.
    Write("templates/Runer.json", R"({"object": {"name": "Runer", "components": [{"type": "Zombie"}],
                                   "children": [{"name": "hips", "children": [{"name": "chest"}]}]}})");
    Write("templates/ZombieDot.json", R"({"object": {"name": "ZombieDot", "components": [
      {"type": "BoxCollider", "fields": {"isTrigger": true}}, {"type": "ZombieSpawnDot"}]}})");
    // Rock has a mesh and a material, Fence below has neither: that is what select-non-simple and
    // the recorded materials depend on.
    Write("templates/Rock.json", R"({"object": {"name": "Rock", "components": [
      {"type": "MeshRenderer", "fields": {"mesh": "meshes/crate", "sharedMaterial": "materials/stone"}}]}})");
    Write("templates/Fence.json", R"({"object": {"name": "Fence"}})");
    Write("meshes/crate.json", R"({"generator": "rounded_box", "size": [1, 1, 1], "radius": 0.03})");
    Write("materials/stone.json", R"({"color": [0.5, 0.5, 0.5, 1]})");
    Write("scenes/Level.json", kLevel);
    Write("scenes/Empty.json", R"({"objects": [{"name": "Ground"}]})");
  }
  void Write(const std::string& relative, const std::string& text) const {
    const fs::path file = dir_.path() / relative;
    fs::create_directories(file.parent_path());
    engine::TempDataDir::Write(file, text);
  }
  // A file that cannot be opened reads as an empty string.
  std::string Text(const std::string& relative) const {
    std::ifstream in(dir_.path() / relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  const fs::path& Root() const { return dir_.path(); }
  engine::Json Scene() const { return engine::Json::parse(Text("scenes/Level.json")); }

  struct Result {
    int code;
    std::string out;
    std::string err;
  };
  // Each run makes a new SceneTool, so one operation hands its result to the next only through the
  // scene file. "format" goes to Format, which takes a list of paths; every other name goes to
  // Build.
  Result Run(const std::string& operation, const std::string& scene = "scenes/Level.json") const {
    std::ostringstream out, err;
    tools::SceneTool tool(dir_.path(), out, err);
    const int code = operation == "format" ? tool.Format({(dir_.path() / scene).string()})
                                           : tool.Build(operation, (dir_.path() / scene).string());
    return {code, out.str(), err.str()};
  }

  /// The scene's objects by name, in file order.
  static std::vector<const engine::Json*> Named(const engine::Json& scene, const std::string& name) {
    // An object without a name goes by its template's, and only top-level objects are looked at.
    // The pointers lead into `scene`, so they end when that Json is assigned again.
    std::vector<const engine::Json*> out;
    for (const engine::Json& o : scene["objects"])
      if (o.value("name", o.value("template", std::string())) == name) out.push_back(&o);
    return out;
  }
  // Counts on the spawner being the first component of Placement; at(0) throws if that object is
  // gone.
  static const engine::Json& Spawner(const engine::Json& scene) {
    return (*Named(scene, "Placement").at(0))["components"][0]["fields"];
  }

 private:
  engine::TempDataDir dir_;
};

TEST(LevelBuilder, ASceneWithoutAPlacementToolIsRefusedAndLeftAlone) {
  Level level;
  const std::string before = level.Text("scenes/Empty.json");
  for (const char* operation : {"get-zombies", "spawn-zombie-dots", "spawn-in-editor", "select-non-simple", "fix-name",
                                "record-objects"}) {
    SCOPED_TRACE(operation);
    const Level::Result r = level.Run(operation, "scenes/Empty.json");
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.err, HasSubstr("scenes/Empty.json: has no ZombieDotSpawner"));
    // Comparing the whole text shows that a refused run does not even write the same scene in
    // another layout.
    EXPECT_EQ(level.Text("scenes/Empty.json"), before);
  }
}

TEST(LevelBuilder, PlacedZombiesBecomeSpawnPointsOnceTheirNamesAreFixed) {
  Level level;
  Level::Result r = level.Run("get-zombies");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("2 zombies gathered"));
  EXPECT_EQ(Level::Spawner(level.Scene())["allZombiesInTheScene"].size(), 2u) << "the inactive one is left out";

  // The gathered list comes from the file the first run wrote. Both listed zombies are removed,
  // but only the one named exactly like a template yields a spawn point, hence 2 and 1.
  r = level.Run("spawn-zombie-dots");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("2 zombies removed, 1 spawn points made"));
  engine::Json scene = level.Scene();
  EXPECT_TRUE(Level::Named(scene, "Runer (2)").empty()) << "its suffix matched no template";
  ASSERT_EQ(Level::Named(scene, "Runer").size(), 1u) << "the inactive zombie stays";
  const std::vector<const engine::Json*> dots = Level::Named(scene, "ZombieDot(Clone)");
  ASSERT_EQ(dots.size(), 1u);
  EXPECT_EQ((*dots[0])["template"], "ZombieDot") << "written as an instance of its template";
  // The place of the zombie named Runer, not the [3, 0, 4] of "Runer (2)".
  EXPECT_EQ((*dots[0])["transform"]["position"], engine::Json::parse("[1, 0, 2]"));
  // dump() without an indent puts no spaces between tokens, so the expected text has none.
  EXPECT_THAT(dots[0]->dump(), HasSubstr(R"("zombiePrefab":{"template":"Runer"})"));
  EXPECT_FALSE(Level::Spawner(scene).contains("allZombiesInTheScene")) << "the gathered list is used up";

  r = level.Run("fix-name");
  ASSERT_EQ(r.code, 0) << r.err;
  // Just one: "Runer (2)" left the scene a step ago, so "Rock (7)" is the last name with a space.
  EXPECT_THAT(r.out, HasSubstr("1 objects renamed"));
  scene = level.Scene();
  EXPECT_EQ(Level::Named(scene, "Rock").size(), 2u) << "\"Rock (7)\" is cut at its space";
  EXPECT_EQ(Level::Named(scene, "ZombieDot(Clone)").size(), 1u) << "a name without a space stays";

  // Kept before format runs, to show that formatting a written scene changes nothing in it.
  const std::string written = level.Text("scenes/Level.json");
  r = level.Run("format");
  EXPECT_THAT(r.out, HasSubstr("unchanged")) << "the tool writes the canonical form";
  EXPECT_EQ(level.Text("scenes/Level.json"), written);
}

TEST(LevelBuilder, RecordedPropsLeaveTheSceneAndTheEditorBringsThemBack) {
  Level level;
  Level::Result r = level.Run("record-objects");
  ASSERT_EQ(r.code, 0) << r.err;
  // The lists began empty, so both numbers are 2; the second is the length of the lists, which
  // grows with further recordings.
  EXPECT_THAT(r.out, HasSubstr("2 objects recorded and removed, 2 recorded in all"));
  engine::Json scene = level.Scene();
  EXPECT_TRUE(Level::Named(scene, "Rock").empty());
  EXPECT_TRUE(Level::Named(scene, "Rock (7)").empty());
  const engine::Json& lists = Level::Spawner(scene);
  EXPECT_EQ(lists["sceneObjectsName"], engine::Json::parse(R"(["Rock", "Rock"])")) << "named after the template";
  EXPECT_EQ(lists["sceneObjectsNameEach"], engine::Json::parse(R"json(["Rock (7)", "Rock"])json"));
  // Entries follow file order, so index 0 is "Rock (7)" with its own position and scale.
  EXPECT_EQ(lists["sceneObjectsPos"][0], engine::Json::parse("[10, 1, 0]"));
  EXPECT_EQ(lists["sceneObjectsScale"][0], engine::Json::parse("[2, 2, 2]"));
  EXPECT_EQ(lists["sceneObjectsMaterial"], engine::Json::parse(R"(["materials/stone", "materials/stone"])"));
  for (const char* list : {"sceneObjectsLightmapIndex", "sceneObjectsLightmapScaleOffset", "sceneObjectsRotate"})
    EXPECT_EQ(lists[list].size(), 2u) << list << " is kept parallel";

  r = level.Run("select-non-simple");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("1 detailed templates selected")) << "the fence has no mesh";

  r = level.Run("spawn-in-editor");
  ASSERT_EQ(r.code, 0) << r.err;
  // The count is of objects, and a Rock has no children, so two props give 2.
  EXPECT_THAT(r.out, HasSubstr("2 objects re-created"));
  scene = level.Scene();
  // Both come back under the template's name: the first was "Rock (7)" before it was recorded.
  const std::vector<const engine::Json*> rocks = Level::Named(scene, "Rock");
  ASSERT_EQ(rocks.size(), 2u) << scene.dump(1);
  EXPECT_EQ((*rocks[0])["template"], "Rock");
  EXPECT_EQ((*rocks[0])["tag"], "Spawned");
  EXPECT_EQ((*rocks[0])["transform"]["position"], engine::Json::parse("[10, 1, 0]"));
}

TEST(LevelBuilder, RecordingRefusesListsThatAreNoLongerParallel) {
  Level level;
  std::string text = kLevel;
  // Replacing zero characters inserts the text. One list then has length 1 while the other seven
  // are absent from the file.
  text.replace(text.find(R"("spawnedPrefabs")"), 0, R"("sceneObjectsName": ["Rock"], )");
  level.Write("scenes/Level.json", text);
  const Level::Result r = level.Run("record-objects");
  EXPECT_EQ(r.code, 1);
  EXPECT_THAT(r.err, HasSubstr("recorded lists are not the same length"));
  // The file must still hold the uneven lists as given: the refusal comes before anything is
  // recorded.
  EXPECT_EQ(level.Text("scenes/Level.json"), text);
}

}  // namespace

namespace {

// Counting a level must not start it: woken, its zombies would choose their voices and say they
// have none.
TEST(SceneToolStats, CountsALevelWithoutStartingIt) {
  Level level;
  engine::LogCapture log;
  std::ostringstream out, err;
  tools::SceneTool tool(std::nullopt, out, err);
  ASSERT_EQ(tool.Stats((level.Root() / "scenes/Level.json").string()), 0) << err.str();
  // 1 for Placement, 3 times 3 for the zombies with hips and chest, 2 rocks and Ground: 1 + 9 + 2
  // + 1 = 13.
  EXPECT_THAT(out.str(), HasSubstr("objects: 13\n")) << "each of the three zombies is three objects";
  EXPECT_THAT(out.str(), HasSubstr("  Runer: 3\n"));
  EXPECT_EQ(log.text().find("has no voices"), std::string::npos) << log.text();
}

}  // namespace
