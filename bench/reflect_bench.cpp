// What the reflection costs: reading and writing a big scene file, and cloning a template through
// the reflected component copies. Loading a level and spawning a car are the moments a player waits.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/reflect/json.h"
#include "engine/reflect/json_file.h"
#include "engine/reflect/read_context.h"
#include "engine/reflect/scene_reader.h"
#include "engine/reflect/scene_record.h"
#include "engine/reflect/scene_writer.h"
#include "engine/reflect/type_registry.h"

namespace {

// Three small component types with the field kinds a typical game object carries.
struct BenchMotion : engine::Component {
  float speed = 1.0f;
  std::int32_t lane = 0;
  glm::vec3 heading{0.0f, 0.0f, 1.0f};
};

struct BenchLabel : engine::Component {
  std::string text;
  float weight = 0.0f;
};

struct BenchLink : engine::Component {
  engine::Ref<engine::GameObject> target;
  engine::Ref<BenchMotion> motion;
  std::int32_t hops = 0;
};

VORNHAUL_COMPONENT(BenchMotion, engine::Component) {
  VORNHAUL_FIELD(speed);
  VORNHAUL_FIELD(lane);
  VORNHAUL_FIELD(heading);
}

VORNHAUL_COMPONENT(BenchLabel, engine::Component) {
  VORNHAUL_FIELD(text);
  VORNHAUL_FIELD(weight);
}

VORNHAUL_COMPONENT(BenchLink, engine::Component) {
  VORNHAUL_FIELD(target);
  VORNHAUL_FIELD(motion);
  VORNHAUL_FIELD(hops);
}

constexpr int kSceneObjects = 20000;
constexpr int kChildrenPerRoot = 19;  // 1000 roots with 19 children each
constexpr int kTemplateObjects = 200;

// A scene of kSceneObjects objects in a shallow hierarchy; every object links to the one before
// it, so the reader resolves one object and one component reference per object.
engine::Json BuildSceneDocument() {
  engine::Json objects = engine::Json::array();
  engine::Json* root = nullptr;
  for (int i = 0; i < kSceneObjects; ++i) {
    const std::int64_t id = i + 1;
    engine::Json motion = {{"type", "BenchMotion"},
                           {"fields", {{"speed", 2.5 + i % 7}, {"lane", i % 4}, {"heading", {1.0, 0.0, 0.5}}}}};
    engine::Json label = {{"type", "BenchLabel"}, {"fields", {{"text", "Prop " + std::to_string(i)}, {"weight", 0.25}}}};
    engine::Json link = {{"type", "BenchLink"}, {"fields", {{"hops", i % 3}}}};
    if (i > 0) {
      link["fields"]["target"] = {{"ref", id - 1}};
      link["fields"]["motion"] = {{"ref", id - 1}};
    }
    engine::Json object = {{"id", id},
                           {"name", "Object " + std::to_string(i)},
                           {"components", engine::Json::array({motion, label, link})}};
    if (i % (kChildrenPerRoot + 1) == 0) {
      object["children"] = engine::Json::array();
      objects.push_back(std::move(object));
      root = &objects.back();
    } else {
      (*root)["children"].push_back(std::move(object));
    }
  }
  return {{"objects", std::move(objects)}};
}

void DestroyRoots(const std::vector<engine::GameObject*>& roots) {
  for (engine::GameObject* root : roots) engine::Object::DestroyImmediate(root);
}

// A figure for a load that silently dropped the links would be worth nothing: check one first.
bool LinksResolved(const std::vector<engine::GameObject*>& roots) {
  const engine::GameObject& last = roots.back()->transform().GetChild(kChildrenPerRoot - 1)->gameObject();
  const BenchLink* link = last.GetComponent<BenchLink>();
  return link != nullptr && link->target.get() != nullptr && link->motion.get() != nullptr &&
         link->motion.get() == link->target.get()->GetComponent<BenchMotion>();
}

void BM_LoadScene20000Objects(benchmark::State& state) {
  engine::Runtime runtime;
  const engine::Json document = BuildSceneDocument();
  {
    engine::ReadContext context("bench.json");
    const std::vector<engine::GameObject*> roots = engine::SceneReader::ReadScene(document, context, nullptr);
    const bool resolved = LinksResolved(roots);
    DestroyRoots(roots);
    if (!resolved) {
      state.SkipWithError("the references of the scene were not resolved");
      return;
    }
  }
  for (auto _ : state) {
    engine::ReadContext context("bench.json");
    std::vector<engine::GameObject*> roots = engine::SceneReader::ReadScene(document, context, nullptr);
    benchmark::DoNotOptimize(roots.data());
    state.PauseTiming();
    DestroyRoots(roots);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSceneObjects);
}
BENCHMARK(BM_LoadScene20000Objects)->Unit(benchmark::kMillisecond);

void BM_SaveScene20000Objects(benchmark::State& state) {
  engine::Runtime runtime;
  engine::SceneRecord record;
  engine::ReadContext context("bench.json");
  const std::vector<engine::GameObject*> roots = engine::SceneReader::ReadScene(BuildSceneDocument(), context, &record);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const engine::Json json = engine::SceneWriter(nullptr, &record, nullptr).WriteScene(roots);
    const std::string text = engine::JsonFile::Format(json);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations() * kSceneObjects);
  state.counters["file_bytes"] = double(bytes);
  DestroyRoots(roots);
}
BENCHMARK(BM_SaveScene20000Objects)->Unit(benchmark::kMillisecond);

// A 200-object template, four children per object, each object linking to its parent and to its
// own motion: the clone copies every field by reflection and points the links into the copy.
void BM_Instantiate200ObjectTemplate(benchmark::State& state) {
  engine::Runtime runtime;
  std::vector<engine::GameObject*> objects;
  objects.push_back(engine::GameObject::CreateTemplate("Vehicle"));
  for (int i = 1; i < kTemplateObjects; ++i)
    objects.push_back(engine::GameObject::Create("Part " + std::to_string(i), &objects[(i - 1) / 4]->transform()));
  for (int i = 0; i < kTemplateObjects; ++i) {
    engine::GameObject* object = objects[std::size_t(i)];
    auto* motion = object->AddComponent<BenchMotion>();
    motion->speed = 3.0f + float(i);
    motion->lane = i % 4;
    auto* label = object->AddComponent<BenchLabel>();
    label->text = "Part " + std::to_string(i);
    auto* link = object->AddComponent<BenchLink>();
    link->target = i > 0 ? objects[std::size_t((i - 1) / 4)] : objects[0];
    link->motion = motion;
  }
  {
    // The copy's links have to lead into the copy, else this measures the wrong clone.
    engine::GameObject* copy = engine::Object::Instantiate(*objects[0]);
    const engine::GameObject& part = copy->transform().GetChild(0)->gameObject();
    const BenchLink* link = part.GetComponent<BenchLink>();
    const BenchLabel* label = part.GetComponent<BenchLabel>();
    const bool intoCopy = link != nullptr && link->target.get() == copy && label != nullptr && label->text == "Part 1" &&
                          link->motion.get() == part.GetComponent<BenchMotion>();
    engine::Object::DestroyImmediate(copy);
    if (!intoCopy) {
      state.SkipWithError("the clone's links do not lead into the copy");
      return;
    }
  }
  for (auto _ : state) {
    engine::GameObject* copy = engine::Object::Instantiate(*objects[0]);
    engine::Object::DestroyImmediate(copy);
  }
  state.SetItemsProcessed(state.iterations() * kTemplateObjects);
  engine::Object::DestroyImmediate(objects[0]);
}
BENCHMARK(BM_Instantiate200ObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
