// Damaged content files of every kind the reflection reads (project settings, scenes, templates,
// reflected assets), each given to the loaders' door: every one is a LoadError that names the file
// and the field, never a crash and never an exception out of the loader.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/reflect/content.h"
#include "engine/reflect/json_file.h"
#include "engine/reflect/load_error.h"
#include "engine/reflect/read_context.h"
#include "engine/reflect/scene_reader.h"
#include "engine/reflect/template_library.h"
#include "temp_content.h"

using testing::HasSubstr;

namespace {

// Valid on its own and written first in each round. A row about another file needs it so that Open
// succeeds, while a project row overwrites it, its path being the same.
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
    {"scene: empty field name", "scenes/Main.json",
     R"j({"objects": [{"name": "Root", "components": [{"type": "Everything", "fields": {"": 1}}]}]})j",
     "Everything has no field ''"},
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

// Content::Open reads project.json at once, so damage there shows as a failed Open. The other
// kinds need a Content that opened, and ValidateFile then reports on the one damaged file. Both
// ways put the error in 'checked', so the assertions at the end serve all rows.
TEST(DamagedFiles, EveryKindAnswersWithALoadErrorNamingTheFileAndTheField) {
  engine::Runtime runtime;
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.label);
    // Made anew in each round, so a damaged file from one row can't be found by the next.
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
      // ASSERT and not EXPECT, because the next statement dereferences 'opened'. A failure here
      // ends the whole test, later rows included.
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

namespace {

// Objects each the only child of the one before, `depth` of them, as a scene's JSON DOM.
engine::Json Chain(int depth, const std::string& innermost) {
  engine::Json object = {{"name", innermost}};
  // Builds from the inside out: each turn wraps what exists so far as the one child of a new
  // object. The loop starts at 1 because the innermost object counts, so depth 3 gives o, o,
  // innermost and depth 1 gives the innermost alone. The right side is complete before it is
  // assigned, so 'object' can be moved from in the same statement; a copy would repeat the whole
  // chain each turn.
  for (int i = 1; i < depth; ++i) object = {{"name", "o"}, {"children", engine::Json::array({std::move(object)})}};
  return object;
}

}  // namespace

TEST(DamagedFiles, NestingPastTheLimitIsALoadErrorNotTheEndOfTheStack) {
  struct Case {
    const char* label;
    std::string text;
    bool loads;
  };
  // As many opening brackets as the limit allows. Closed by the same number they are valid JSON
  // and must load; with one more on each side the text is still well formed, so depth is the one
  // reason left to refuse it.
  const std::string limit(engine::JsonFile::kMaxDepth, '[');
  const Case cases[] = {
      {"lists a million deep", std::string(1000000, '['), false},
      {"objects a million deep", [] {
         // Neither of the million-deep texts is ever closed. The expected message is about nesting
         // and not about a missing end, so the parser has to stop at the limit instead of running
         // on to the end of the text.
         std::string text;
         for (int i = 0; i < 1000000; ++i) text += "{\"a\":";
         return text;
       }(), false},
      {"lists just past the limit", limit + "[" + std::string(engine::JsonFile::kMaxDepth + 1, ']'), false},
      {"lists at the limit", limit + std::string(engine::JsonFile::kMaxDepth, ']'), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const engine::LoadResult<engine::Json> read = engine::JsonFile::Parse(c.text, "scenes/Deep.json");
    ASSERT_EQ(read.ok(), c.loads);
    // A result that loaded holds no error to look at.
    if (c.loads) continue;
    EXPECT_EQ(read.error().file(), "scenes/Deep.json");
    EXPECT_THAT(read.error().message(), HasSubstr("nested more than 256 deep"));
    // The place is named, but only by its first few steps.
    EXPECT_LT(read.error().field().size(), 64u);
  }
}

TEST(DamagedFiles, ObjectsNestedPastTheLimitAreRefusedByTheSceneReaderToo) {
  engine::Runtime runtime;
  reflect_test::TempContent folder;
  // Opened for its template library, which the read context points to, so 'opened' has to outlive
  // the reads below.
  auto opened = engine::Content::Open(folder.root());
  ASSERT_TRUE(opened.ok()) << opened.error().what();
  struct Case {
    int depth;
    bool loads;
  };
  // A document built in memory reaches the reader without the JSON reader's own limit.
  for (const Case c : {Case{engine::SceneReader::kMaxDepth, true}, Case{engine::SceneReader::kMaxDepth + 1, false},
                       Case{30000, false}}) {
    SCOPED_TRACE(c.depth);
    // In a file each object costs two JSON levels, its own braces and the 'children' list around
    // it, so 256 nested objects would need over 500 levels and the JSON limit would strike first.
    // Building the document in memory lets the reader's own count of objects be tested.
    const engine::Json scene = {{"objects", engine::Json::array({Chain(c.depth, "Deepest")})}};
    engine::ReadContext context("scenes/Deep.json");
    context.templates = &(*opened)->templates();
    runtime.scenes().BuildOffstage([&] {
      // ReadScene reports by throwing, unlike the LoadResult calls, so the error is caught inside
      // the callback before it can pass through BuildOffstage.
      try {
        engine::SceneReader::ReadScene(scene, context, nullptr);
        // Reached when ReadScene returned without throwing, so a chain that is too deep fails here
        // if it was accepted.
        EXPECT_TRUE(c.loads);
      } catch (const engine::LoadError& e) {
        EXPECT_FALSE(c.loads) << e.what();
        EXPECT_THAT(e.what(), HasSubstr("objects are nested more than 256 deep"));
      }
    });
  }
}

// Three separate rules are tested: a template may not contain itself, templates may not nest more
// than 16 deep, and the objects of nested templates are counted together against the limit of 256.
TEST(DamagedFiles, TemplatesThatHoldThemselvesOrNestTooDeepAreLoadErrors) {
  engine::Runtime runtime;
  // Each level of a template's objects in a file of its own JSON: 100 deep, well inside the JSON limit.
  const auto deep = [](const std::string& name, const std::string& innermost) {
    engine::Json inner = innermost.empty() ? engine::Json{{"name", "leaf"}} : engine::Json{{"template", innermost}};
    // With the innermost object this makes 100 objects, about 200 JSON levels, so each file parses
    // and the objects' depth adds up across files.
    for (int i = 1; i < 100; ++i) inner = {{"name", "o"}, {"children", engine::Json::array({std::move(inner)})}};
    // After the loop 'inner' is the outermost object, so this renames the template's root and
    // leaves the others as they were.
    inner["name"] = name;
    return engine::JsonFile::Format({{"object", inner}});
  };
  struct Case {
    const char* label;
    std::vector<std::pair<std::string, std::string>> files;
    const char* load;
    const char* message;  // empty when it loads
  };
  std::vector<std::pair<std::string, std::string>> chain;
  // Writes T0 to T16, each holding the next, which is 17 templates against a limit of 16. T16
  // holds none, so the chain is neither a loop nor broken by an absent file, and its length alone
  // must be refused.
  for (int i = 0; i <= int(engine::TemplateLibrary::kMaxNesting); ++i) {
    const std::string next = i < int(engine::TemplateLibrary::kMaxNesting) ? "T" + std::to_string(i + 1) : "";
    chain.push_back({"templates/T" + std::to_string(i) + ".json",
                     next.empty() ? R"({"object": {"name": "End"}})"
                                  : R"({"object": {"name": "T", "children": [{"template": ")" + next + R"("}]}})"});
  }
  // A reference field that names a template counts as containing it, just as a child does. In the
  // stacked rows the innermost object of one template is the root of the next, so two levels make
  // 100 + 99 = 199 nested objects and load, while three make 298 and are refused.
  const Case cases[] = {
      {"itself", {{"templates/A.json", R"({"object": {"name": "A", "children": [{"template": "A"}]}})"}}, "A",
       "the template 'A' contains itself"},
      {"through another",
       {{"templates/A.json", R"({"object": {"name": "A", "children": [{"template": "B"}]}})"},
        {"templates/B.json", R"({"object": {"name": "B", "children": [{"template": "A"}]}})"}},
       "A", "the template 'A' contains itself"},
      {"through a reference",
       {{"templates/A.json",
         R"({"object": {"name": "A", "components": [{"type": "Everything", "fields": {"target": {"template": "A"}}}]}})"}},
       "A", "the template 'A' contains itself"},
      {"a chain longer than the limit", chain, "T0", "more than 16 deep"},
      {"two levels of 100 each", {{"templates/A.json", deep("A", "")}, {"templates/B.json", deep("B", "A")}}, "B", ""},
      {"three levels of 100 each",
       {{"templates/A.json", deep("A", "")}, {"templates/B.json", deep("B", "A")}, {"templates/C.json", deep("C", "B")}},
       "C", "with the objects of its template, objects are nested more than 256 deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    reflect_test::TempContent folder;
    for (const auto& [path, text] : c.files) folder.Write(path, text);
    auto opened = engine::Content::Open(folder.root());
    // Opening must succeed even with a looping template in the folder; the error is due when Load
    // asks for that template.
    ASSERT_TRUE(opened.ok()) << opened.error().what();
    const engine::LoadResult<engine::GameObject*> loaded = (*opened)->templates().Load(c.load);
    if (std::string(c.message).empty()) {
      EXPECT_TRUE(loaded.ok()) << loaded.error().what();
    } else {
      ASSERT_FALSE(loaded.ok());
      EXPECT_THAT(loaded.error().what(), HasSubstr(c.message));
    }
  }
}
