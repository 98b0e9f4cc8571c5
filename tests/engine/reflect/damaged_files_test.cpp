// Damaged content files of every kind the reflection reads (project settings, scenes, templates,
// reflected assets), each given to the loaders' door: every one is a LoadError that names the file
// and the field, never a crash and never an exception out of the loader.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "engine/core/runtime.h"
#include "engine/reflect/content.h"
#include "engine/reflect/json_file.h"
#include "temp_content.h"

using testing::HasSubstr;

namespace {

constexpr const char* kProject = R"j({"scenes": ["Main"]})j";

struct Damage {
  const char* label;
  const char* path;  // under content/
  const char* text;
  const char* place;  // what the message must name besides the file: the field, or the line
};

const Damage kDamages[] = {
    {"project: number beyond double", "project.json", R"j({"scenes": ["Main"], "fixedTimestep": 1e999})j", "field 'fixedTimestep'"},
    {"project: wrong type", "project.json", R"j({"scenes": ["Main"], "fixedTimestep": "fast"})j", "field 'fixedTimestep'"},
    {"project: missing field", "project.json", R"j({"fixedTimestep": 0.02})j", "\"scenes\""},
    {"project: truncated", "project.json", R"j({"scenes": ["Ma)j", "line 1"},
    {"project: not an object", "project.json", R"j(["Main"])j", "project.json"},
    {"scene: number beyond double", "scenes/Main.json",
     R"j({"objects": [{"name": "Root", "components": [{"type": "Everything", "fields": {"speed": 1e999}}]}]})j", "speed"},
    {"scene: huge exponent", "scenes/Main.json",
     R"j({"objects": [{"name": "Root", "components": [{"type": "Everything", "fields": {"precise": 55e774}}]}]})j", "precise"},
    {"scene: wrong type", "scenes/Main.json",
     R"j({"objects": [{"name": "Root", "components": [{"type": "Everything", "fields": {"count": "many"}}]}]})j",
     "field 'Everything.count'"},
    {"scene: integer beyond int", "scenes/Main.json",
     R"j({"objects": [{"name": "Root", "components": [{"type": "Everything", "fields": {"count": 1e300}}]}]})j",
     "field 'Everything.count'"},
    {"scene: missing component type", "scenes/Main.json", R"j({"objects": [{"name": "Root", "components": [{"fields": {}}]}]})j",
     "type"},
    {"scene: truncated", "scenes/Main.json", "{\"objects\": [\n  {\"name\": \"Ro", "line 2"},
    {"scene: not an object", "scenes/Main.json", R"j(42)j", "scenes/Main.json"},
    {"template: number beyond double", "templates/prop.json",
     R"j({"object": {"name": "Prop", "transform": {"position": [0, -1e999, 0]}}})j", "position"},
    {"template: wrong type", "templates/prop.json", R"j({"object": {"name": "Prop", "active": "yes"}})j", "active"},
    {"template: truncated", "templates/prop.json", R"j({"object": {"name": )j", "line 1"},
    {"template: not an object", "templates/prop.json", R"j("Prop")j", "templates/prop.json"},
    {"asset: number beyond double", "curves/pitch.json", R"j({"keys": [{"time": 0, "value": 55e774}]})j", "keys[0].value"},
    {"asset: wrong type", "curves/pitch.json", R"j({"keys": [{"time": "noon", "value": 1}]})j", "field 'keys[0].time'"},
    {"asset: truncated", "curves/pitch.json", R"j({"keys": [{"time": 0,)j", "line 1"},
    {"asset: not an object", "curves/pitch.json", R"j([1, 2])j", "curves/pitch.json"},
};

}  // namespace

TEST(DamagedFiles, EveryKindAnswersWithALoadErrorNamingTheFileAndTheField) {
  engine::Runtime runtime;
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.label);
    reflect_test::TempContent folder;
    folder.Write("project.json", kProject);
    folder.Write(d.path, d.text);
    engine::LoadResult<void> checked;
    if (std::string(d.path) == "project.json") {
      const auto opened = engine::Content::Open(folder.root());
      ASSERT_FALSE(opened.ok());
      checked = opened.error();
    } else {
      auto opened = engine::Content::Open(folder.root());
      ASSERT_TRUE(opened.ok()) << opened.error().what();
      checked = (*opened)->ValidateFile(d.path);
    }
    ASSERT_FALSE(checked.ok());
    EXPECT_EQ(checked.error().file(), d.path);
    EXPECT_THAT(checked.error().what(), HasSubstr(d.place));
  }
}

TEST(DamagedFiles, TheJsonReaderNamesLineColumnAndFieldOfANumberBeyondDouble) {
  const engine::LoadResult<engine::Json> read =
      engine::JsonFile::Parse("{\n  \"a\": {\"b\": [1, 2, 1e999]}\n}", "things/x.json");
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().file(), "things/x.json");
  EXPECT_EQ(read.error().field(), "a.b[2]");
  EXPECT_THAT(read.error().message(), HasSubstr("not valid JSON at line 2"));
  EXPECT_THAT(read.error().message(), HasSubstr("number overflow"));
  EXPECT_TRUE(engine::JsonFile::Parse(R"({"a": [1.5e308]})", "things/x.json").ok());
}
