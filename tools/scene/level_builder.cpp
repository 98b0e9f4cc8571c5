/*
 * Runs one editing operation of a level's ZombieDotSpawner on a scene and hands the changed scene
 * back as Json. Named turns a subcommand's text into an Operation; Run then reads the scene into
 * an offstage one, activates its objects, finds the spawner, carries out the operation and
 * serialises the result. One SceneRecord goes through all these steps: it knows which objects are
 * instances of which template, so they can be written back as instances. Nothing here writes the
 * file; the caller gets the new scene in `written`.
 */
#include "level_builder.h"

#include <ostream>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/reflect/content.h"
#include "engine/reflect/load_result.h"
#include "engine/reflect/scene_record.h"
#include "engine/reflect/scene_writer.h"
#include "engine/reflect/template_library.h"
#include "engine/render/mesh_renderer.h"
#include "game/zombies/zombie_dot_spawner.h"
#include "game/zombies/zombie_spawn_dot.h"

namespace tools {
namespace {

using Operation = LevelBuilder::Operation;

// Both lookups, text to Operation in Named and back in NameOf, read this one table. A new
// operation needs an entry here as well as a case in Run's switch.
const std::vector<std::pair<std::string_view, Operation>>& Subcommands() {
  static const std::vector<std::pair<std::string_view, Operation>> names = {
      {"get-zombies", Operation::kGetZombies},         {"spawn-zombie-dots", Operation::kSpawnZombieDots},
      {"spawn-in-editor", Operation::kSpawnInEditor},  {"select-non-simple", Operation::kSelectNonSimple},
      {"fix-name", Operation::kFixName},               {"record-objects", Operation::kRecordObjects}};
  return names;
}

std::string_view NameOf(Operation operation) {
  for (const auto& [name, op] : Subcommands())
    if (op == operation) return name;
  return "";
}

std::size_t CountObjects(const engine::Scene& scene) {
  std::size_t count = 0;
  // The comma expression counts the object and yields true, which lets Walk go on into its
  // children.
  for (engine::GameObject* root : scene.rootObjects()) root->Walk([&](engine::GameObject&) { return ++count, true; });
  return count;
}

std::size_t CountSpawnPoints(const engine::Scene& scene) {
  std::size_t count = 0;
  for (engine::GameObject* root : scene.rootObjects())
    root->Walk([&](engine::GameObject& go) { return count += go.GetComponent<game::ZombieSpawnDot>() != nullptr, true; });
  return count;
}

// No lightmaps are baked into our levels: a recorded prop keeps the "none" entries beside the
// others, so the lists stay parallel for a level that gets them later.
constexpr int kNoLightmap = -1;
const glm::vec4 kWholeLightmap{1.0f, 1.0f, 0.0f, 0.0f};

// Moves every object of the scene that is an instance of one of the spawner's templates into its
// recorded lists and removes it; returns the number recorded.
std::size_t RecordObjects(game::ZombieDotSpawner& spawner, engine::Scene& scene, const engine::SceneRecord& record,
                          const engine::TemplateLibrary& templates) {
  // The record knows an instance by its template's path, so the spawner's templates are indexed by
  // path too. Empty references and objects without a template path are skipped.
  std::unordered_map<std::string, const engine::GameObject*> byPath;
  for (const engine::Ref<engine::GameObject>& prefab : spawner.spawnedPrefabs)
    if (const engine::GameObject* t = prefab.get())
      if (const std::string* path = templates.PathOf(*t)) byPath.emplace(*path, t);
  std::vector<engine::GameObject*> recorded;
  for (engine::GameObject* root : std::vector<engine::GameObject*>(scene.rootObjects())) {
    root->Walk([&](engine::GameObject& object) {
      const std::string* path = record.InstanceOf(object);
      const auto found = path != nullptr ? byPath.find(*path) : byPath.end();
      if (found == byPath.end()) return true;
      const engine::Transform& at = object.transform();
      // One entry goes into each of the eight lists, so an index means the same prop in all of
      // them. A list added here must be added to Parallel too.
      spawner.sceneObjectsNameEach.push_back(object.name());
      spawner.sceneObjectsLightmapIndex.push_back(kNoLightmap);
      spawner.sceneObjectsLightmapScaleOffset.push_back(kWholeLightmap);
      spawner.sceneObjectsName.push_back(found->second->name());
      spawner.sceneObjectsPos.push_back(at.position());
      spawner.sceneObjectsRotate.push_back(at.rotation());
      spawner.sceneObjectsScale.push_back(at.localScale());
      const auto* renderer = object.GetComponent<engine::MeshRenderer>();
      spawner.sceneObjectsMaterial.push_back(renderer != nullptr ? renderer->sharedMaterial
                                                                 : engine::AssetRef<engine::Material>());
      recorded.push_back(&object);
      return false;  // what is inside the prop goes with it
    });
  }
  // Removal waits until the walk is over, so the tree is not changed under it. No object here lies
  // inside another recorded one, because the walk stops at each prop it records.
  for (engine::GameObject* object : recorded) engine::Object::DestroyImmediate(object);
  return recorded.size();
}

bool Parallel(const game::ZombieDotSpawner& s) {
  // Eight empty lists pass; a names list of length 1 beside empty ones does not.
  const std::size_t n = s.sceneObjectsName.size();
  for (std::size_t size : {s.sceneObjectsNameEach.size(), s.sceneObjectsLightmapIndex.size(),
                           s.sceneObjectsLightmapScaleOffset.size(), s.sceneObjectsPos.size(), s.sceneObjectsRotate.size(),
                           s.sceneObjectsScale.size(), s.sceneObjectsMaterial.size()})
    if (size != n) return false;
  return true;
}

}  // namespace

std::optional<Operation> LevelBuilder::Named(std::string_view subcommand) {
  for (const auto& [name, op] : Subcommands())
    if (name == subcommand) return op;
  return std::nullopt;
}

bool LevelBuilder::Run(Operation operation, const std::string& name, std::ostream& out, std::ostream& err,
                       engine::Json& written) {
  const std::string shown = "scenes/" + name + ".json";
  engine::TemplateLibrary& templates = content_.templates();
  // The callback below returns nothing, so a failure is carried out through this flag.
  bool ok = true;
  runtime_.scenes().EditOffstage([&](engine::Scene& scene) {
    engine::SceneRecord record;
    engine::LoadResult<std::vector<engine::GameObject*>> read = content_.ReadScene(name, &record);
    if (!read) {
      err << read.error().what() << "\n";
      ok = false;
      return;
    }
    for (engine::GameObject* root : *read) runtime_.scenes().Activate(*root);
    // The first spawner found in root order is the one used.
    game::ZombieDotSpawner* spawner = nullptr;
    for (engine::GameObject* root : *read)
      if (spawner == nullptr) spawner = root->GetComponentInChildren<game::ZombieDotSpawner>(true);
    if (spawner == nullptr) {
      err << shown << ": has no ZombieDotSpawner; " << NameOf(operation) << " works on a level's placement tool\n";
      ok = false;
      return;
    }
    // Copies of templates go back to the file as instances of them, as a level maker's tool keeps them.
    runtime_.SetInstantiateObserver([&](const engine::GameObject& original, engine::GameObject& copy) {
      if (const std::string* path = templates.PathOf(original)) record.SetInstance(copy, *path);
    });
    // The observer holds references to record and templates, and record dies with this callback.
    // Being declared after record, this guard is destroyed first and clears the observer on the
    // way out.
    struct Unobserve {
      engine::Runtime& runtime;
      ~Unobserve() { runtime.SetInstantiateObserver({}); }
    } unobserve{runtime_};
    const std::size_t before = CountObjects(scene);
    switch (operation) {
      case Operation::kGetZombies:
        spawner->GetZombies();
        out << shown << ": " << spawner->allZombiesInTheScene.size() << " zombies gathered\n";
        break;
      case Operation::kSpawnZombieDots: {
        const std::size_t zombies = spawner->allZombiesInTheScene.size();
        // The level may hold spawn points already, so the new ones are a difference: 3 before and
        // 4 after report 1.
        const std::size_t dotsBefore = CountSpawnPoints(scene);
        spawner->SpawnZombiesDots();
        const std::size_t dots = CountSpawnPoints(scene) - dotsBefore;
        out << shown << ": " << zombies << " zombies removed, " << dots << " spawn points made\n";
        break;
      }
      case Operation::kSpawnInEditor:
        spawner->SpawnInEditor();
        out << shown << ": " << CountObjects(scene) - before << " objects re-created\n";
        break;
      case Operation::kSelectNonSimple:
        spawner->SelectNonSimpleObj();
        out << shown << ": " << spawner->nonSimpleObj.size() << " detailed templates selected\n";
        break;
      case Operation::kFixName: {
        // Old names are copied, because FixName changes them in place and the count needs both.
        std::vector<std::pair<engine::GameObject*, std::string>> names;
        for (engine::GameObject* root : scene.rootObjects())
          root->Walk([&](engine::GameObject& o) { return names.emplace_back(&o, o.name()), true; });
        spawner->FixName();
        std::size_t renamed = 0;
        for (const auto& [object, old] : names) renamed += object->name() != old ? 1 : 0;
        out << shown << ": " << renamed << " objects renamed\n";
        break;
      }
      case Operation::kRecordObjects: {
        // Checked first: one more entry on each of several uneven lists would leave them uneven,
        // with one index standing for different props.
        if (!Parallel(*spawner)) {
          err << shown << ": the spawner's recorded lists are not the same length; fix them before recording more\n";
          ok = false;
          break;
        }
        const std::size_t recorded = RecordObjects(*spawner, scene, record, templates);
        out << shown << ": " << recorded << " objects recorded and removed, " << spawner->sceneObjectsName.size()
            << " recorded in all\n";
        break;
      }
    }
    // The roots are asked for again because the operation may have added or removed some. After a
    // failure `written` stays as the caller passed it.
    if (ok) written = engine::SceneWriter(&templates, &record, &content_.project()).WriteScene(scene.rootObjects());
  });
  return ok;
}

}  // namespace tools
