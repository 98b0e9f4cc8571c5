/*
 * Writes small content files to a temporary folder, reads them through Content, and checks the
 * live objects, the JSON they are saved back to, or the error text. A test that saves hands the
 * SceneRecord filled by ReadScene on to SceneWriter together with the roots it belongs to. Scenes
 * and templates are read when asked for, so some tests rewrite a scene file after Open and read it
 * again through the same Content. Roots stay in the active scene until they are destroyed, so a
 * test that reads repeatedly has to clear them away or prove that none were left.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/reflect/content.h"
#include "engine/reflect/json_file.h"
#include "engine/reflect/load_error.h"
#include "engine/reflect/scene_record.h"
#include "engine/reflect/scene_writer.h"
#include "temp_content.h"
#include "test_types.h"

using engine::Content;
using engine::GameObject;
using engine::Json;
using engine::Runtime;
using reflect_test::Everything;
using reflect_test::Mode;
using reflect_test::TempContent;
using testing::HasSubstr;

namespace {

// Every kind of field, written in the canonical form: keys in order, defaults left out.
constexpr const char* kEveryField = R"j({"objects": [
  {"id": 1, "name": "Root", "layer": "PlayerCar", "tag": "Player",
   "transform": {"position": [1.5, -2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
   "components": [
     {"type": "Everything", "id": 2, "fields": {
       "enabled": false, "flag": true, "count": -7, "speed": 0.1, "precise": 0.125, "label": "Жёлтый \"car\"",
       "mode": "Fly", "v2": [1, 2], "v3": [0.5, 0.25, -1], "v4": [1, 2, 3, 4], "turn": [10, 20, 30],
       "tint": [1, 0.5, 0.25, 1], "target": {"ref": 3}, "anchor": {"ref": 3}, "peer": {"ref": 2},
       "numbers": [3, 1, 2], "targets": [{"ref": 1}, null, {"ref": 3}],
       "wheel": {"radius": 0.5, "mount": {"ref": 3}}, "wheels": [{"index": 1}, {"radius": 0.25, "index": 2}],
       "curve": "curves/rise",
       "onClick": [{"target": {"ref": 4}, "method": "Ping"}, {"target": {"ref": 4}, "method": "SetInt", "argument": 7}],
       "onValue": [{"target": {"ref": 4}, "method": "SetFloat"}]}},
     {"type": "Receiver", "id": 4}],
   "children": [
     {"id": 3, "name": "Child", "active": false}]}
]})j";

class SceneFilesTest : public testing::Test {
 protected:
  SceneFilesTest() {
    // The keys are out of order and the second leaves out its time, which then counts as 0. Sorted
    // they run from (0, 0) to (1, 10), so a value of 5 at time 0.5 proves both the sorting and the
    // default.
    content_.Write("curves/rise.json", R"j({"keys": [{"time": 1, "value": 10}, {"value": 0}]})j");
  }
  // A second call replaces the Content and destroys the earlier one, so references taken from the
  // first are dead after it.
  Content& Open() {
    opened_ = *Content::Open(content_.root());
    return *opened_;
  }
  // The record has to be the one ReadScene filled for these same roots.
  static Json Save(Content& content, const std::vector<GameObject*>& roots, const engine::SceneRecord& record) {
    return engine::SceneWriter(&content.templates(), &record, &content.project()).WriteScene(roots);
  }
  // Members are destroyed in reverse order, so the opened Content goes first, while the folder and
  // the runtime still exist.
  Runtime runtime_;
  TempContent content_;
  std::unique_ptr<Content> opened_;
};

// Goes from file to objects to JSON and round again. Comparing with the parsed text also proves
// that defaults are left out, since a field written needlessly would make the documents differ.
// The second round compares formatted text, so it would notice a change of layout or order too.
TEST_F(SceneFilesTest, EveryFieldTypeReadsAndWritesBackToTheSameFile) {
  content_.Write("scenes/Main.json", kEveryField);
  Content& content = Open();
  engine::SceneRecord record;
  const std::vector<GameObject*> roots = *content.ReadScene("Main", &record);
  ASSERT_EQ(roots.size(), 1u);
  GameObject& root = *roots[0];
  auto* e = root.GetComponent<Everything>();
  ASSERT_NE(e, nullptr);
  GameObject* child = &root.transform().GetChild(0)->gameObject();
  EXPECT_EQ(root.layer(), 9);
  EXPECT_EQ(root.tag(), "Player");
  EXPECT_FALSE(child->activeSelf());
  EXPECT_FALSE(e->enabled());
  EXPECT_EQ(e->count, -7);
  // 0.1 has no exact float, and widened to double it is no longer 0.1. The comparison of the saved
  // document below therefore also requires the writer to give back the short decimal and not the
  // widened value.
  EXPECT_EQ(e->speed, 0.1f);
  EXPECT_EQ(e->label, "Жёлтый \"car\"");
  EXPECT_EQ(e->mode, Mode::Fly);
  // The child with id 3 stands after this component in the file, so a reference can't be resolved
  // while its field is being read; it has to wait until the objects exist.
  EXPECT_EQ(e->target.get(), child);
  // Id 3 belongs to an object, but the field holds a Transform, so the reference leads to that
  // component of the object.
  EXPECT_EQ(e->anchor.get(), &child->transform());
  EXPECT_EQ(e->peer.get(), e);
  EXPECT_EQ(e->targets.size(), 3u);
  // A null in a list keeps its place as an empty reference, so the entries after it don't move up.
  EXPECT_EQ(e->targets[1].get(), nullptr);
  EXPECT_EQ(e->wheel.mount.get(), child);
  EXPECT_EQ(e->wheel.index, 0);  // not in the file: the struct's default
  EXPECT_EQ(e->wheels[1].radius, 0.25f);
  ASSERT_TRUE(e->curve);
  EXPECT_EQ(e->curve->Evaluate(0.5f), 5.0f);  // keys sorted by time on load
  EXPECT_EQ(e->onClick.persistentCalls().size(), 2u);

  const Json saved = Save(content, roots, record);
  EXPECT_EQ(saved, Json::parse(kEveryField)) << saved.dump(1);
  // And the canonical text is a fixed point.
  content_.Write("scenes/Main.json", engine::JsonFile::Format(saved));
  // The first roots are destroyed before the second read so that two copies of the scene don't
  // stand side by side. 'saved' is plain JSON and doesn't depend on them.
  for (GameObject* r : roots) engine::Object::DestroyImmediate(r);
  engine::SceneRecord again;
  const std::vector<GameObject*> reread = *content.ReadScene("Main", &again);
  EXPECT_EQ(engine::JsonFile::Format(Save(content, reread, again)), engine::JsonFile::Format(saved));
}

// Ids belong to the file they stand in: 1 and 2 are the barrel's own, 10 and 11 the scene's. A
// reference inside the template must lead to the matching part of each copy, while the override's
// reference to 10 is a scene id and leads to World. An override without a path changes the root of
// the copy, and 'Lid' is the path of its child.
TEST_F(SceneFilesTest, TemplateCopiesRemapInsideReferencesAndKeepOutsideOnes) {
  content_.Write("templates/props/barrel.json", R"j({"object":
    {"id": 1, "name": "Barrel", "components": [{"type": "Everything", "id": 2, "fields": {"count": 3, "target": {"ref": 1}}}],
     "children": [{"name": "Lid", "components": [{"type": "Everything", "fields": {"peer": {"ref": 2}, "anchor": {"ref": 1}}}]}]}})j");
  content_.Write("scenes/Main.json", R"j({"objects": [
    {"id": 10, "name": "World"},
    {"id": 11, "template": "props/barrel", "name": "Barrel (1)", "transform": {"position": [5, 0, 0]},
     "overrides": [{"components": [{"type": "Everything", "fields": {"count": 9, "anchor": {"ref": 10}}}]},
                   {"path": "Lid", "active": false}]},
    {"template": "props/barrel"}]})j");
  Content& content = Open();
  engine::SceneRecord record;
  const std::vector<GameObject*> roots = *content.ReadScene("Main", &record);
  ASSERT_EQ(roots.size(), 3u);
  GameObject& world = *roots[0];
  GameObject& barrel = *roots[1];
  GameObject& plain = *roots[2];
  GameObject& lid = barrel.transform().GetChild(0)->gameObject();
  auto* top = barrel.GetComponent<Everything>();
  auto* lidPart = lid.GetComponent<Everything>();
  // The loaded template itself, fetched to show that switching off the copy's lid did not reach
  // it.
  GameObject& original = content.templates().Get("props/barrel");

  EXPECT_EQ(barrel.name(), "Barrel (1)");
  EXPECT_EQ(plain.name(), "Barrel");
  EXPECT_EQ(top->count, 9);                            // the override wins
  EXPECT_EQ(plain.GetComponent<Everything>()->count, 3);  // the template's own value
  EXPECT_EQ(top->target.get(), &barrel);               // inside: points at the copy
  // Crosses from the child to a component on the root: id 2 in the template is the root's
  // Everything, so in the copy it must be the copied root's.
  EXPECT_EQ(lidPart->peer.get(), top);
  EXPECT_EQ(lidPart->anchor.get(), &barrel.transform());
  EXPECT_EQ(top->anchor.get(), &world.transform());    // outside: kept
  EXPECT_FALSE(lid.activeSelf());
  EXPECT_TRUE(original.transform().GetChild(0)->gameObject().activeSelf());
  EXPECT_EQ(barrel.transform().localPosition(), glm::vec3(5, 0, 0));

  // Saved back as instances with only what differs.
  const Json saved = Save(content, roots, record);
  // Id 11 is gone, as nothing refers to it, while the override keeps its reference to 10. Name and
  // position stay because they differ from the template.
  EXPECT_EQ(saved["objects"][1], Json::parse(R"j(
    {"template": "props/barrel", "name": "Barrel (1)", "transform": {"position": [5, 0, 0]},
     "overrides": [{"components": [{"type": "Everything", "fields": {"count": 9, "anchor": {"ref": 10}}}]},
                   {"path": "Lid", "active": false}]})j"));
  // This copy's references point at its own parts and not at the template's, yet no override
  // appears. The writer has to treat a reference to the matching part as unchanged; comparing
  // plain pointers would write out each of them.
  EXPECT_EQ(saved["objects"][2], Json::parse(R"j({"template": "props/barrel"})j"));
}

// No content is opened, since cloning live objects needs just the reflected types. References to
// the car or to something below it move to the copy, also inside lists and nested structs, and
// 'Outside' stays shared because it is not part of the car. State that is not reflected, here
// runtimeOnly and the listener added in code, starts out at its default in the copy.
TEST_F(SceneFilesTest, InstantiateOfASceneObjectGoesThroughTheReflection) {
  GameObject* outside = GameObject::Create("Outside");
  GameObject* car = GameObject::Create("Car");
  GameObject* wheel = GameObject::Create("Wheel", &car->transform());
  auto* e = car->AddComponent<Everything>();
  e->target = outside;
  e->anchor = &wheel->transform();
  e->targets = {car, outside};
  e->wheel.mount = wheel;
  e->count = 4;
  e->runtimeOnly = 99;
  e->onClick.AddListener([] {});

  GameObject* copy = engine::Object::Instantiate(*car);
  auto* c = copy->GetComponent<Everything>();
  GameObject* copiedWheel = &copy->transform().GetChild(0)->gameObject();
  // A clone gets the suffix, unlike a template copy placed by a scene file, which keeps the
  // template's name.
  EXPECT_EQ(copy->name(), "Car(Clone)");
  EXPECT_EQ(c->count, 4);
  EXPECT_EQ(c->runtimeOnly, 0);
  EXPECT_EQ(c->onClick.listenerCount(), 0u);
  EXPECT_EQ(c->target.get(), outside);
  EXPECT_EQ(c->anchor.get(), &copiedWheel->transform());
  EXPECT_EQ(c->targets[0].get(), copy);
  EXPECT_EQ(c->targets[1].get(), outside);
  EXPECT_EQ(c->wheel.mount.get(), copiedWheel);
}

// Get hands out the one loaded original, which lives in the template scene, apart from the active
// scene where the copies go. Comparing addresses proves that the second Get did not build another.
TEST_F(SceneFilesTest, TemplatesAreLoadedOnceAndInstantiatedByPath) {
  content_.Write("templates/zombie.json", R"j({"object": {"name": "Zombie", "components": [{"type": "Everything"}]}})j");
  Content& content = Open();
  GameObject& first = content.templates().Get("zombie");
  EXPECT_EQ(&content.templates().Get("zombie"), &first);
  EXPECT_EQ(first.scene(), &runtime_.scenes().templateScene());
  // The quaternion takes w first, so this is no rotation.
  GameObject* z = content.templates().Instantiate("zombie", {1, 2, 3}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(z->name(), "Zombie(Clone)");
  EXPECT_EQ(z->transform().position(), glm::vec3(1, 2, 3));
  EXPECT_NE(z->GetComponent<Everything>(), nullptr);
  EXPECT_EQ(z->scene(), &runtime_.scenes().activeScene());
}

// A row holds the whole text of scenes/Main.json and a part of the expected message. A full
// message runs: file, path of names down to the object, field, reason. For text that is not valid
// JSON there is no object path, and the field is a path through the JSON.
struct BadFile {
  const char* label;
  const char* scene;
  const char* message;
};

// All rows share one folder and one Content, so each relies on the rewritten scene being read
// afresh and on the row before having left no objects. The two templates stay in place throughout;
// the looping one does no harm until a row asks for it.
TEST_F(SceneFilesTest, EveryLoadErrorNamesTheFileThePlaceAndTheFieldAndLeavesNothing) {
  content_.Write("templates/box.json", R"j({"object": {"name": "Box", "children": [{"name": "Lid"}]}})j");
  content_.Write("templates/loop.json", R"j({"object": {"name": "Loop", "children": [{"template": "loop"}]}})j");
  // Indexes count from 0, so in [1, 2.5] the fault is at 'numbers[1]'. In the nested struct row
  // the empty {} is a valid wheel made of defaults, and the error belongs to the second entry. An
  // enum may be given by number, but 7 matches none of the three names. A repeated id is reported
  // on the second object that uses it, so B is named and not A.
  const BadFile cases[] = {
      {"bad JSON", "{\"objects\": [\n  {\"name\": }]}", "scenes/Main.json: field 'objects[0].name': not valid JSON at line 2"},
      {"unknown component", R"j({"objects": [{"name": "Root", "children": [{"name": "HUD", "children": [{"name": "FuelArrow", "components": [{"type": "Nope"}]}]}]}]})j",
       "scenes/Main.json: Root/HUD/FuelArrow: field 'Nope': there is no component type 'Nope'"},
      {"unknown field", R"j({"objects": [{"name": "Root", "components": [{"type": "Everything", "fields": {"sped": 1}}]}]})j",
       "scenes/Main.json: Root: field 'Everything.sped': Everything has no field 'sped'"},
      {"wrong value type", R"j({"objects": [{"name": "Root", "components": [{"type": "Everything", "fields": {"speed": "fast"}}]}]})j",
       "Root: field 'Everything.speed': expects a number, got \"fast\""},
      {"list element", R"j({"objects": [{"name": "Root", "components": [{"type": "Everything", "fields": {"numbers": [1, 2.5]}}]}]})j",
       "Root: field 'Everything.numbers[1]': expects a whole number, got 2.5"},
      {"nested struct", R"j({"objects": [{"name": "Root", "components": [{"type": "Everything", "fields": {"wheels": [{}, {"radius": true}]}}]}]})j",
       "Root: field 'Everything.wheels[1].radius': expects a number"},
      {"enum name", R"j({"objects": [{"name": "Root", "components": [{"type": "Everything", "fields": {"mode": "Swim"}}]}]})j",
       "field 'Everything.mode': expects one of Idle, Drive, Fly (or its number)"},
      {"enum number", R"j({"objects": [{"name": "Root", "components": [{"type": "Everything", "fields": {"mode": 7}}]}]})j",
       "field 'Everything.mode': expects one of Idle, Drive, Fly (or its number), got 7"},
      {"vector size", R"j({"objects": [{"name": "Root", "components": [{"type": "Everything", "fields": {"v3": [1, 2]}}]}]})j",
       "Root: field 'Everything.v3': expects an array of 3 numbers"},
      {"vector element", R"j({"objects": [{"name": "Root", "components": [{"type": "Everything", "fields": {"v2": [1, "2"]}}]}]})j",
       "Root: field 'Everything.v2': expects a number, got \"2\""},
      {"not a list", R"j({"objects": [{"name": "Root", "components": [{"type": "Everything", "fields": {"targets": {"ref": 1}}}]}]})j",
       "Root: field 'Everything.targets': expects a list"},
      {"not a reference", R"j({"objects": [{"name": "Root", "components": [{"type": "Everything", "fields": {"targets": [null, 5]}}]}]})j",
       "Root: field 'Everything.targets[1]': expects a reference: null, {\"ref\": id} or {\"template\": path}"},
      {"asset path type", R"j({"objects": [{"name": "Root", "components": [{"type": "Everything", "fields": {"curve": 5}}]}]})j",
       "Root: field 'Everything.curve': expects an asset path or null, got 5"},
      {"wired call without a target", R"j({"objects": [{"name": "Root", "components": [{"type": "Everything", "fields": {"onClick": [{"target": null, "method": "Ping"}]}}]}]})j",
       "Root: field 'Everything.onClick[0]': a call needs a target"},
      {"missing id", R"j({"objects": [{"name": "Root", "components": [{"type": "Everything", "fields": {"target": {"ref": 99}}}]}]})j",
       "Root: field 'Everything.target': no object or component in this file has the id 99"},
      {"reference of the wrong type", R"j({"objects": [{"id": 1, "name": "Root", "components": [{"type": "Everything", "fields": {"peer": {"ref": 2}}}]}, {"id": 2, "name": "Other"}]})j",
       "Root: field 'Everything.peer': the reference does not lead to something a Ref<Everything> can hold"},
      {"repeated id", R"j({"objects": [{"id": 1, "name": "A"}, {"id": 1, "name": "B"}]})j", "scenes/Main.json: B: the id 1 is used twice"},
      {"missing template", R"j({"objects": [{"name": "Root", "children": [{"template": "nothing"}]}]})j",
       "there is no template 'nothing' (templates/nothing.json)"},
      {"template loop", R"j({"objects": [{"template": "loop"}]})j", "the template 'loop' contains itself"},
      {"override path", R"j({"objects": [{"template": "box", "overrides": [{"path": "Handle", "active": false}]}]})j",
       "the template has no child 'Handle'"},
      {"asset path outside", R"j({"objects": [{"name": "Root", "components": [{"type": "Everything", "fields": {"curve": "../../etc/passwd"}}]}]})j",
       "Root: field 'Everything.curve': '../../etc/passwd' is not an asset path"},
      {"missing asset", R"j({"objects": [{"name": "Root", "components": [{"type": "Everything", "fields": {"curve": "curves/none"}}]}]})j",
       "field 'Everything.curve': there is no asset 'curves/none'"},
      {"wired method", R"j({"objects": [{"name": "Root", "components": [{"type": "Receiver", "id": 5}, {"type": "Everything", "fields": {"onClick": [{"target": {"ref": 5}, "method": "Explode"}]}}]}]})j",
       "Root: field 'Everything.onClick[0]': Receiver has no method 'Explode' that scene data may call"},
      {"wired argument", R"j({"objects": [{"name": "Root", "components": [{"type": "Receiver", "id": 5}, {"type": "Everything", "fields": {"onClick": [{"target": {"ref": 5}, "method": "SetInt", "argument": "x"}]}}]}]})j",
       "field 'Everything.onClick[0]': SetInt takes an int, not \"x\""},
      {"wired call without its argument", R"j({"objects": [{"name": "Root", "components": [{"type": "Receiver", "id": 5}, {"type": "Everything", "fields": {"onClick": [{"target": {"ref": 5}, "method": "SetName"}]}}]}]})j",
       "SetName takes a string and the event passes nothing: give the call an \"argument\""},
      {"unknown object key", R"j({"objects": [{"name": "Root", "colour": 1}]})j", "Root: an object has no key 'colour'"},
      {"layer", R"j({"objects": [{"name": "Root", "layer": "Sky"}]})j", "Root: \"layer\" \"Sky\" is neither a layer name"},
  };
  Content& content = Open();
  for (const BadFile& bad : cases) {
    SCOPED_TRACE(bad.label);
    content_.Write("scenes/Main.json", bad.scene);
    // A row that loads is noted as a failure without ending the test, so the remaining rows still
    // run.
    if (const auto loaded = content.ReadScene("Main"); loaded.ok()) {
      ADD_FAILURE() << "loaded";
    } else {
      const engine::LoadError& e = loaded.error();
      EXPECT_THAT(e.what(), HasSubstr(bad.message));
    }
    // Some rows fail after part of the scene was built, such as the repeated id, where A comes
    // before the faulty B. Whatever was created by then must be gone again.
    EXPECT_TRUE(runtime_.scenes().activeScene().rootObjects().empty());
  }
}

// The index follows the order of registration: Start is registered first and is 0, so
// RegisterScenes has to come after it for Main to be 1.
TEST_F(SceneFilesTest, ASceneThatFailsToLoadKeepsTheCurrentScene) {
  runtime_.scenes().Register("Start", [](engine::Scene&, std::string&) {
    GameObject::Create("Start Root");
    return true;
  });
  // A has nothing wrong with it and comes before B, whose reference leads nowhere. Looking for A
  // afterwards therefore shows whether the valid part of a failed scene was thrown away too.
  content_.Write("scenes/Main.json", R"j({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Everything", "fields": {"target": {"ref": 7}}}]}]})j");
  Content& content = Open();
  content.RegisterScenes(runtime_.scenes());
  ASSERT_TRUE(runtime_.scenes().LoadNow(0));
  std::string error;
  EXPECT_FALSE(runtime_.scenes().LoadNow(1, &error));
  EXPECT_THAT(error, HasSubstr("scenes/Main.json: B: field 'Everything.target'"));
  EXPECT_EQ(runtime_.scenes().activeSceneName(), "Start");
  EXPECT_EQ(GameObject::Find("A"), nullptr);
  EXPECT_NE(GameObject::Find("Start Root"), nullptr);
}

// A scene read again comes from its parsed document, kept since the last read; a file written
// since (the scene tool's work) is read afresh, and a broken one fails every time.
TEST_F(SceneFilesTest, ASceneReadAgainIsTheSameAndAFileWrittenSinceIsReadAfresh) {
  // Gives the root names of a scene and destroys the roots, so the next read starts from an empty
  // scene. A failed read gives a list of one entry, the error text, so callers can check both
  // outcomes in the same way.
  const auto names = [](Content& content, const std::string& scene) {
    std::vector<std::string> out;
    const auto roots = content.ReadScene(scene);
    if (!roots) return std::vector<std::string>{roots.error().what()};
    for (GameObject* root : *roots) {
      out.push_back(root->name());
      engine::Object::DestroyImmediate(root);
    }
    return out;
  };
  content_.Write("scenes/Main.json", R"j({"objects": [{"name": "A"}, {"name": "B"}]})j");
  content_.Write("scenes/Other.json", R"j({"objects": [{"name": "O"}]})j");
  Content& content = Open();
  EXPECT_EQ(names(content, "Main"), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(names(content, "Main"), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(names(content, "Other"), (std::vector<std::string>{"O"}));
  // Main has been read twice by now, so its parsed document is kept; answering with A and B again
  // would mean the new file went unnoticed.
  content_.Write("scenes/Main.json", R"j({"objects": [{"name": "C"}]})j");
  EXPECT_EQ(names(content, "Main"), (std::vector<std::string>{"C"}));
  content_.Write("scenes/Main.json", R"j({"objects": [{"name": "C"})j");
  // The second try must fail like the first: the broken text must not count as read, nor may the
  // earlier document with C come back. That document would also give one entry, so it is the file
  // name in the text that tells an error from a root.
  for (int again = 0; again < 2; ++again) {
    const std::vector<std::string> broken = names(content, "Main");
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_THAT(broken[0], HasSubstr("scenes/Main.json"));
  }
}

}  // namespace
