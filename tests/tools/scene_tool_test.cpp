// vornhaul-scene validate over whole content folders: it passes exactly when the game could start
// on the folder. Each case damages one file of a small folder that passes, through every loader the
// game runs (project, quality levels, terms, scenes, templates, assets), or puts something in the
// folder the game would not know what to do with; each must fail the run and be named.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "engine/prefs/temp_data_dir.h"
#include "engine/reflect/content.h"
#include "scene_tool.h"

using testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// Markers given in place of a file's text: Write compares them by content and makes a folder, or
// leaves the path empty, instead of writing a file.
constexpr const char* kFolder = "<a folder>";
constexpr const char* kNothing = "<removed>";

// A folder the game starts on: one scene, the terms, and a sound.
class Folder {
 public:
  Folder() {
    Write("project.json", R"({"scenes": ["Main"]})");
    Write("scenes/Main.json", R"({"objects": [{"name": "Root"}]})");
    Write("locale/terms.csv", "Key,English [en],Russian [ru]\nPlay,Play,Играть\n");
    Write("sounds/click.json", R"({"synth": "click"})");
  }
  const fs::path& root() const { return dir_.path(); }
  void Write(const std::string& relative, const std::string& text) const {
    const fs::path file = root() / relative;
    // What stands at the path goes first, so that a file can become a folder: scenes/Main.json is
    // a file from the constructor when a case turns it into one. Removing a path that does not
    // exist is no error.
    fs::remove_all(file);
    if (text == kNothing) return;
    if (text == kFolder) {
      fs::create_directories(file);
      return;
    }
    fs::create_directories(file.parent_path());
    engine::TempDataDir::Write(file, text);
  }

 private:
  engine::TempDataDir dir_;
};

struct Result {
  int code;
  std::string out;
  std::string err;
};

Result Validate(const Folder& folder) {
  std::ostringstream out, err;
  // The tool is made anew for each call, so no state passes from one folder to the next. The empty
  // list given to Validate below asks for the whole folder.
  tools::SceneTool tool(folder.root(), out, err);
  const int code = tool.Validate({});
  return {code, out.str(), err.str()};
}

// One damage to the folder: `path` is relative to its root and `text` may be one of the markers
// above. `text` is a std::string because some texts are built at run time, such as the million
// brackets.
struct Hostile {
  const char* label;
  const char* path;
  std::string text;
  const char* message;  // what the report must say
};

std::string Repeated(const std::string& part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

// Children 30,000 deep: the depth alone, with nothing else wrong.
std::string DeepChildren(int depth) {
  // Each level opens an object and a list and is closed by one "]}", so the text is well-formed.
  // Depth 1 gives {"objects": [{"name": "o", "children": []}]}.
  std::string text = R"({"objects": [)";
  for (int i = 0; i < depth; ++i) text += R"({"name": "o", "children": [)";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text + "]}";
}

// Each case must be refused with a message, not read as some other value. 4294967808 is 2^32 + 512
// and would become 512 if cut to 32 bits, a believable shadow map size; 4294967296 is 2^32 and
// would become 0. 1e39 fits a double but not a float, which ends near 3.4e38, and 1e999 does not
// even fit a double, which ends near 1.8e308. 2147483647 is the largest 32-bit int, so adding to
// it overflows.
const Hostile kHostile[] = {
    // What the game would not know what to do with.
    {"a stray file beside project.json", "notes.txt", "x", "notes.txt: is not read by the game"},
    {"a folder the game does not read", "backup", kFolder, "backup: is not a folder the game reads"},
    {"a stray file in an asset folder", "sounds/click.txt", "x", "sounds/click.txt: is not read by the game"},
    {"a folder where a scene belongs", "scenes/Extra.json", kFolder,
     "scenes/Extra.json: is a folder where the game expects a .json file"},
    {"a scene outside the build order", "scenes/Other.json", R"({"objects": []})",
     "scenes/Other.json: is not in the project's build order"},
    {"a folder in locale", "locale/old", kFolder, "locale/old: is a folder in locale/"},
    // The build order.
    {"a scene of the build order is a folder", "scenes/Main.json", kFolder,
     "the scene 'Main' of the build order is a folder"},
    {"a scene of the build order is missing", "project.json", R"({"scenes": ["Main", "Gone"]})",
     "project.json: field 'scenes': the scene 'Gone' of the build order has no file scenes/Gone.json"},
    // What the game reads from the project at start.
    {"a quality level the game refuses", "project.json",
     R"({"scenes": ["Main"], "qualityLevels": [{"name": "Low", "shadowMapSize": 300}]})", "shadowMapSize"},
    {"a quality value that wraps round an int", "project.json",
     R"({"scenes": ["Main"], "qualityLevels": [{"name": "Low", "shadowMapSize": 4294967808}]})", "shadowMapSize"},
    {"a default quality level beyond an int", "project.json",
     R"({"scenes": ["Main"], "defaultQualityLevel": 4294967296})", "field 'defaultQualityLevel'"},
    {"a developer scene that is no scene", "project.json",
     R"({"scenes": ["Main"], "settings": {"developerScenes": "Nope"}})", "developerScenes names 'Nope'"},
    {"a number beyond double in the project", "project.json", R"({"scenes": ["Main"], "fixedTimestep": 1e999})",
     "field 'fixedTimestep'"},
    // The terms table.
    {"terms that do not parse", "locale/terms.csv", "Key,English [en],Russian [ru]\nPlay,\"Play", "locale/terms.csv: line"},
    {"no terms", "locale/terms.csv", kNothing, "locale/terms.csv: cannot be opened"},
    {"terms that are a folder", "locale/terms.csv", kFolder, "locale/terms.csv: is a folder"},
    // Nesting.
    {"lists nested a million deep", "scenes/Main.json", Repeated("[", 1000000), "nested more than 256 deep"},
    {"children nested 30,000 deep", "scenes/Main.json", DeepChildren(30000), "nested more than 256 deep"},
    {"a template that instances itself", "templates/Loop.json",
     R"({"object": {"name": "Loop", "children": [{"template": "Loop"}]}})", "the template 'Loop' contains itself"},
    // Numbers that do not fit where they go, in the loaders of each kind.
    {"a sound lasting beyond a float", "sounds/click.json", R"({"synth": "click", "duration": 1e39})",
     "sounds/click.json: field 'duration'"},
    {"a sound lasting beyond any sample count", "sounds/click.json", R"({"synth": "shot", "duration": 1e30})",
     "sounds/click.json: field 'duration'"},
    {"a sample rate that is no number", "sounds/click.json", R"({"synth": "click", "sampleRate": "fast"})",
     "sounds/click.json: field 'sampleRate'"},
    {"a sample rate beyond an int", "sounds/click.json", R"({"synth": "click", "sampleRate": 1e20})",
     "sounds/click.json: field 'sampleRate'"},
    {"a negative seed", "sounds/click.json", R"({"synth": "click", "seed": -1})", "sounds/click.json: field 'seed'"},
    {"a chord that is no whole number", "sounds/click.json", R"({"synth": "music", "progression": [1, 2.5]})",
     "field 'progression[1]'"},
    {"a musical key beyond any note", "sounds/click.json", R"({"synth": "music", "key": 2147483647})", "field 'key'"},
    {"a mode that is no text", "sounds/click.json", R"({"synth": "music", "mode": 3})", "field 'mode'"},
    {"a detail distance beyond a float", "meshes/box.json",
     R"({"generator": "box", "lod": {"distance": 1e39, "generator": "box"}})", "meshes/box.json: field 'lod.distance'"},
    {"a needle longer than any picture", "sprites/needle.json", R"({"generator": "needle", "length": 1e30})",
     "sprites/needle.json: field 'length'"},
    {"a material colour beyond a float", "materials/red.json", R"({"color": [1e39, 0, 0]})", "materials/red.json"},
    {"an action asset that is no object", "input/Car.json", "[]", "input/Car.json"},
};

// Carries only the case; the folder is made in the test body, so each case damages a fresh one.
class HostileFolder : public testing::TestWithParam<Hostile> {};

}  // namespace

// The ground the damaged cases stand on: if the untouched folder failed, their exit code 1 would
// prove nothing.
TEST(SceneToolValidate, AFolderTheGameStartsOnPasses) {
  const Folder folder;
  const Result result = Validate(folder);
  EXPECT_EQ(result.code, 0) << result.err;
  EXPECT_THAT(result.out, HasSubstr("ok  scenes/Main.json"));
  EXPECT_THAT(result.out, HasSubstr("ok  locale/terms.csv"));
  EXPECT_THAT(result.out, HasSubstr("ok  sounds/click.json"));
}

TEST_P(HostileFolder, FailsTheRunAndNamesThePlace) {
  const Hostile& hostile = GetParam();
  const Folder folder;
  folder.Write(hostile.path, hostile.text);
  const Result result = Validate(folder);
  // Code 1 is a refusal the tool reports itself; a crash on the deep nesting would end the test
  // program instead.
  EXPECT_EQ(result.code, 1) << result.out;
  EXPECT_THAT(result.err, HasSubstr(hostile.message));
}

// googletest takes only letters, digits and underscores in these names and wants them unique, so
// two labels may not differ in punctuation alone. "no terms" becomes "no_terms".
INSTANTIATE_TEST_SUITE_P(Cases, HostileFolder, testing::ValuesIn(kHostile), [](const auto& info) {
  std::string name;
  // std::isalnum is undefined for a negative char, hence the cast.
  for (const char c : std::string(info.param.label)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

// The given path need not exist in the folder: scenes/Fuzz.json is neither there nor in the build
// order, and passes, where a run over the whole folder refuses a scene outside the build order.
TEST(SceneToolValidate, TextStandingInForAFileIsCheckedLikeTheFile) {
  const Folder folder;
  std::ostringstream out, err;
  tools::SceneTool tool(folder.root(), out, err);
  struct Case {
    const char* relative;
    const char* text;
    int code;
    const char* message;
  };
  // Good texts follow refused ones on the same tool, so a refusal must leave nothing behind that
  // fails the next text. The last text is refused for the kind of its path, not for its content.
  const Case cases[] = {
      {"scenes/Fuzz.json", R"({"objects": [{"name": "A"}]})", 0, ""},
      {"scenes/Fuzz.json", R"({"objects": [{"name": "A", "layer": 99}]})", 1, "scenes/Fuzz.json: A: "},
      {"templates/Fuzz.json", R"({"object": {"name": "T"}})", 0, ""},
      {"templates/Fuzz.json", R"({"object": {"name": "T", "children": [{"template": "Fuzz"}]}})", 1, "contains itself"},
      {"project.json", R"({"scenes": ["Main"]})", 0, ""},
      {"project.json", R"({"scenes": ["Main"], "qualityLevels": [{"name": "Low", "msaa": 3}]})", 1, "msaa"},
      {"sounds/click.json", "{}", 1, "only a scene, a template or project.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.relative) + " " + c.text);
    // Emptied for each case, or a message from an earlier one could satisfy a later check.
    err.str({});
    EXPECT_EQ(tool.ValidateText(folder.root(), c.relative, c.text), c.code) << err.str();
    // An empty message is part of any text, so the cases that pass check only the code.
    EXPECT_THAT(err.str(), HasSubstr(c.message));
  }
}

namespace {
// A car template (an object with CarsStats) with these CarsStats fields and these children.
std::string CarTemplate(const std::string& stats, const std::string& children, const std::string& name = "Car") {
  // `stats` and `children` go in as JSON text: `stats` with its own braces, `children` as list
  // items without brackets. A {"ref": 2} in the first finds the child with "id": 2 in the second.
  return R"({"object": {"name": ")" + name + R"(", "components": [{"type": "CarsStats", "fields": )" + stats +
         R"(}], "children": [)" + children + "]}}";
}
// A car whose one armour plate is named `plate`.
std::string CarWithPlate(const std::string& name, const std::string& plate) {
  return CarTemplate(R"({"armorObj": [{"ref": 2}]})", R"({"id": 2, "name": ")" + plate + R"("})", name);
}
}  // namespace

TEST(SceneToolValidate, ACarsAttachmentsLieUnderTheCarWithFlyInFlagsOfTheirOwn) {
  struct Case {
    const char* label;
    std::string text;
    const char* message;  // empty: the car passes
  };
  // A fly-in flag is the car's name followed by the attachment's, so in a car named Car the child
  // Turbo gives CarTurbo, a key already used for saving. The group cases fail although the
  // reference has an object to find, because the attachment lies two steps below the car. Cage is
  // the second entry of its list, so the message says armorObj[1]; armorObj[0] is the plate that
  // is placed correctly.
  const Case cases[] = {
      {"attachments straight under the car pass",
       CarTemplate(R"({"armorObj": [{"ref": 2}], "weaponObj": [{"ref": 3}], "turboObj": {"ref": 4}})",
                   R"({"id": 2, "name": "Ram"}, {"id": 3, "name": "RoofGun"}, {"id": 4, "name": "TurboKit"})"),
       ""},
      {"a weapon under a group object",
       CarTemplate(R"({"weaponObj": [{"ref": 2}]})", R"({"name": "Weapons", "children": [{"id": 2, "name": "RoofGun"}]})"),
       "templates/Car.json: Car: field 'weaponObj[0]': the attachment 'Car/Weapons/RoofGun' is not a direct child of the car"},
      {"an armour plate under a group object",
       CarTemplate(R"({"armorObj": [{"ref": 3}, {"ref": 2}]})",
                   R"({"id": 3, "name": "Ram"}, {"name": "Armor", "children": [{"id": 2, "name": "Cage"}]})"),
       "field 'armorObj[1]': the attachment 'Car/Armor/Cage' is not a direct child of the car"},
      {"a turbo whose flag is the turbo's level", CarTemplate(R"({"turboObj": {"ref": 2}})", R"({"id": 2, "name": "Turbo"})"),
       "field 'turboObj': the attachment 'Car/Turbo' has the fly-in flag 'CarTurbo', which is already a saved key"},
      {"a weapon whose flag is the brake level",
       CarTemplate(R"({"weaponObj": [{"ref": 2}]})", R"({"id": 2, "name": "wheelBreakTorqueLevel"})"),
       "'CarwheelBreakTorqueLevel', which is already a saved key"},
      {"an armour plate whose flag is the car's paint", CarTemplate(R"({"armorObj": [{"ref": 2}]})", R"({"id": 2, "name": "material"})"),
       "'Carmaterial', which is already a saved key"},
      {"two attachments that share a flag",
       CarTemplate(R"({"armorObj": [{"ref": 2}], "weaponObj": [{"ref": 3}]})", R"({"id": 2, "name": "Top"}, {"id": 3, "name": "Top"})"),
       "share the fly-in flag 'CarTop'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Folder folder;
    folder.Write("templates/Car.json", c.text);
    const Result result = Validate(folder);
    if (*c.message == '\0') {
      EXPECT_EQ(result.code, 0) << result.err;
      EXPECT_THAT(result.out, HasSubstr("ok  templates/Car.json"));
    } else {
      EXPECT_EQ(result.code, 1) << result.out;
      EXPECT_THAT(result.err, HasSubstr(c.message));
    }
  }
}

// A fly-in flag is the car's name and the attachment's run together, so one car's flag can be
// another car's flag or saved key; the folder is refused at the second car.
TEST(SceneToolValidate, NoTwoCarsShareAFlyInFlagOrAKey) {
  struct Case {
    const char* label;
    std::string first, second;  // templates/A.json and templates/B.json
    const char* message;        // empty: the folder passes
  };
  // Car1 with 1Ram and Car11 with Ram both give Car11Ram. Car1 with 0Engine gives Car10Engine, a
  // saved key of Car10. The last case has the same kind of clash with the cars in the other order,
  // so the check must look both ways: a later car's keys against earlier flags, and its flags
  // against earlier keys. Cars are told apart by the object's name, not the file's, so Car1 in
  // both files is no clash.
  const Case cases[] = {
      {"two cars with plates of the same name", CarWithPlate("Car1", "Ram"), CarWithPlate("Car2", "Ram"), ""},
      {"the same car in two files is one car", CarWithPlate("Car1", "Ram"), CarWithPlate("Car1", "Ram"), ""},
      {"flags that run into each other", CarWithPlate("Car1", "1Ram"), CarWithPlate("Car11", "Ram"),
       "templates/B.json: Car11: the attachment 'Car11/Ram' shares the fly-in flag 'Car11Ram' with the attachment 'Car1/1Ram' of "
       "the car 'Car1'"},
      {"a flag that is a later car's saved key", CarWithPlate("Car1", "0Engine"), CarWithPlate("Car10", "Ram"),
       "templates/B.json: Car10: the car's saved key 'Car10Engine' is the fly-in flag of the attachment 'Car1/0Engine' of the car "
       "'Car1'"},
      {"a flag that is an earlier car's saved key", CarWithPlate("Car10", "Ram"), CarWithPlate("Car1", "0Turbo"),
       "the attachment 'Car1/0Turbo' has the fly-in flag 'Car10Turbo', which is a saved key of the car 'Car10'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Folder folder;
    folder.Write("templates/A.json", c.first);
    folder.Write("templates/B.json", c.second);
    const Result result = Validate(folder);
    if (*c.message == '\0') {
      EXPECT_EQ(result.code, 0) << result.err;
    } else {
      EXPECT_EQ(result.code, 1) << result.out;
      EXPECT_THAT(result.err, HasSubstr(c.message));
    }
  }
  // A text standing in for a file is checked on its own, meeting no car of an earlier text.
  const Folder folder;
  std::ostringstream out, err;
  tools::SceneTool tool(folder.root(), out, err);
  // The same pair is refused above when both are files of one folder. Here each call forgets the
  // cars of the one before, so both pass on a single tool.
  EXPECT_EQ(tool.ValidateText(folder.root(), "templates/A.json", CarWithPlate("Car1", "1Ram")), 0) << err.str();
  EXPECT_EQ(tool.ValidateText(folder.root(), "templates/B.json", CarWithPlate("Car11", "Ram")), 0) << err.str();
}

TEST(SceneToolValidate, TheGamesOwnCarsPass) {
  std::ostringstream out, err;
  // This runs on the game's real content, not a temporary folder, so an edit to one of these six
  // templates can fail it.
  tools::SceneTool tool(engine::Content::DefaultRoot(), out, err);
  std::vector<std::string> cars;
  // A further car is not covered until its name is added here.
  for (const char* car : {"Car1", "Car2", "Car3", "Car4", "Car5", "Car6"})
    cars.push_back((engine::Content::DefaultRoot() / "templates" / (std::string(car) + ".json")).string());
  EXPECT_EQ(tool.Validate(cars), 0) << err.str();
}

TEST(SceneToolValidate, AnExtraLevelAsksForNoMorePickupsThanItHasPlaces) {
  const Folder folder;
  std::ostringstream out, err;
  tools::SceneTool tool(folder.root(), out, err);
  // PartPositions has two children, A and B, which are the 2 places; extraLevelPartsPos refers to
  // it by id 2. The count is put in as text, so one scene serves all four cases.
  const auto level = [](int count) {
    return R"({"objects": [{"name": "GameManager", "components": [{"type": "GameManager", "fields": )"
           R"({"extraLevelPartsCountForCatch": )" +
           std::to_string(count) + R"(, "extraLevelPartsPos": {"ref": 2}}}]},
        {"id": 2, "name": "PartPositions", "children": [{"name": "A"}, {"name": "B"}]}]})";
  };
  struct Case {
    int count;
    int code;
  };
  // 2 pickups just fit the 2 places and 3 do not; -1 is refused with the same message, so the
  // check has a lower bound too.
  for (const Case c : {Case{0, 0}, Case{2, 0}, Case{3, 1}, Case{-1, 1}}) {
    SCOPED_TRACE(c.count);
    err.str({});
    EXPECT_EQ(tool.ValidateText(folder.root(), "scenes/Extra.json", level(c.count)), c.code) << err.str();
    if (c.code != 0) {
      EXPECT_THAT(err.str(), HasSubstr("part pickups for 2 places"));
    }
  }
}
