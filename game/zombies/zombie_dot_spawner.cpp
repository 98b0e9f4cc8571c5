/*
 * Rebuilds a level's recorded props from parallel arrays and turns hand-placed zombies into spawn
 * points. Entry k of each array describes the same prop, and its name picks the template in
 * spawnedPrefabs to copy; this runs at the first enable, or through SpawnInEditor. For the
 * zombies, GetZombies must fill allZombiesInTheScene before SpawnZombiesDots, which uses the list
 * up and destroys the zombies in it.
 */
#include "game/zombies/zombie_dot_spawner.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/zombies/zombie.h"
#include "game/zombies/zombie_spawn_dot.h"

namespace game {

VORNHAUL_COMPONENT(ZombieDotSpawner, engine::Behaviour) {
  VORNHAUL_FIELD(zombiePrefabs);
  VORNHAUL_FIELD(zombieDotObject);
  VORNHAUL_FIELD(allZombiesInTheScene);
  VORNHAUL_FIELD(spawnedPrefabs);
  VORNHAUL_FIELD(sceneObjectsNameEach);
  VORNHAUL_FIELD(sceneObjectsLightmapIndex);
  VORNHAUL_FIELD(sceneObjectsLightmapScaleOffset);
  VORNHAUL_FIELD(sceneObjectsName);
  VORNHAUL_FIELD(sceneObjectsPos);
  VORNHAUL_FIELD(sceneObjectsRotate);
  VORNHAUL_FIELD(sceneObjectsScale);
  VORNHAUL_FIELD(sceneObjectsMaterial);
  VORNHAUL_FIELD(nonSimpleObj);
}

namespace {
constexpr std::string_view kClone = "(Clone)";
constexpr std::string_view kSimplification = "Simplification";

void RemoveClone(engine::GameObject& copy) {
  std::string name = copy.name();
  // After an erase the following text moves down to `at`, so the search resumes there without
  // skipping a repeated suffix: "Barrel(Clone)(Clone)" ends as "Barrel".
  for (std::size_t at = name.find(kClone); at != std::string::npos; at = name.find(kClone, at))
    name.erase(at, kClone.size());
  copy.SetName(std::move(name));
}
}  // namespace

// Once per level load, as the level starts.
void ZombieDotSpawner::OnEnable() {
  // Without the flag, disabling and enabling the spawner again would put a second set of props on
  // top of the first.
  if (recreated_) return;
  recreated_ = true;
  Recreate(true);
}

std::size_t ZombieDotSpawner::RecordedCount() const {
  // The shortest array sets the limit, so Recreate can index all four without further checks: 10
  // names with 8 scales give 8, entries 0 to 7. Materials are left out because Recreate checks
  // their length itself.
  const std::size_t whole =
      std::min({sceneObjectsName.size(), sceneObjectsPos.size(), sceneObjectsRotate.size(), sceneObjectsScale.size()});
  if (whole < sceneObjectsName.size())
    engine::Log::Error("spawner '{}': {} props recorded by name but only {} with position, rotation and scale; "
                       "the others are not re-created",
                       gameObject().name(), sceneObjectsName.size(), whole);
  return whole;
}

std::size_t ZombieDotSpawner::Recreate(bool recordedMaterialAlways) {
  // With false, a list of no more than one recorded material is ignored and the copies keep their
  // templates' materials.
  const bool takeMaterial = recordedMaterialAlways || sceneObjectsMaterial.size() > 1;
  std::size_t made = 0;
  const std::size_t count = RecordedCount();
  for (std::size_t k = 0; k < count; ++k) {
    // The loop goes on after a match, so two templates sharing a name both yield a copy, and the
    // result counts copies rather than records.
    for (const engine::Ref<engine::GameObject>& prefab : spawnedPrefabs) {
      const engine::GameObject* original = prefab.get();
      if (original == nullptr || original->name() != sceneObjectsName[k]) continue;
      engine::GameObject* copy = engine::Object::Instantiate(*original, sceneObjectsPos[k], sceneObjectsRotate[k]);
      copy->transform().SetLocalScale(sceneObjectsScale[k]);
      RemoveClone(*copy);
      copy->SetTag(kSpawnedTag);
      // A prop recorded without a material keeps its template's.
      if (takeMaterial && k < sceneObjectsMaterial.size())
        if (auto* renderer = copy->GetComponent<engine::MeshRenderer>()) renderer->SetSharedMaterial(sceneObjectsMaterial[k]);
      ++made;
    }
  }
  return made;
}

void ZombieDotSpawner::GetZombies() {
  // Emptied first, so that a repeated call does not list a zombie twice.
  allZombiesInTheScene.clear();
  for (Zombie* zombie : engine::GameObject::FindObjectsOfType<Zombie>()) allZombiesInTheScene.emplace_back(zombie);
}

void ZombieDotSpawner::SpawnZombiesDots() {
  const engine::GameObject* dot = zombieDotObject.get();
  for (const engine::Ref<Zombie>& zombie : allZombiesInTheScene) {
    if (!zombie || dot == nullptr) continue;
    const std::string& name = zombie->gameObject().name();
    // The whole name must match: "Walker (1)" does not find the template "Walker" until FixName
    // has cut it at the space.
    const auto match = std::find_if(zombiePrefabs.begin(), zombiePrefabs.end(),
                                    [&](const engine::Ref<engine::GameObject>& p) { return p && p->name() == name; });
    if (match == zombiePrefabs.end()) continue;
    // The point takes over the zombie's position only; the quaternion is the identity, so the
    // zombie's facing is dropped.
    engine::GameObject* point = engine::Object::Instantiate(*dot, zombie->transform().position(), glm::quat(1, 0, 0, 0));
    if (auto* spawn = point->GetComponent<ZombieSpawnDot>()) spawn->zombiePrefab = *match;
  }
  // Zombies matched by no template go too: a level keeps no stray hand-placed zombie.
  std::vector<engine::GameObject*> placed;
  for (const engine::Ref<Zombie>& zombie : allZombiesInTheScene)
    if (zombie) placed.push_back(&zombie->gameObject());
  // The objects are gathered and the list emptied before anything is destroyed, so the loop below
  // does not walk references to zombies it is removing.
  allZombiesInTheScene.clear();
  for (engine::GameObject* object : placed) engine::Object::DestroyImmediate(object);
}

void ZombieDotSpawner::SpawnInEditor() { Recreate(false); }

void ZombieDotSpawner::SelectNonSimpleObj() {
  nonSimpleObj.clear();
  for (const engine::Ref<engine::GameObject>& prefab : spawnedPrefabs) {
    const engine::GameObject* original = prefab.get();
    const auto* renderer = original != nullptr ? original->GetComponent<engine::MeshRenderer>() : nullptr;
    if (renderer == nullptr) continue;
    // The marker may stand anywhere in the mesh path; templates without a MeshRenderer were
    // already passed over and are not listed.
    if (renderer->mesh.path().find(kSimplification) == std::string::npos) nonSimpleObj.push_back(prefab);
  }
}

void ZombieDotSpawner::FixName() {
  for (engine::Transform* t : engine::GameObject::FindObjectsOfType<engine::Transform>()) {
    engine::GameObject& object = t->gameObject();
    const std::string& name = object.name();
    // Everything from the first space on goes, so "Rock 12 (3)" becomes "Rock"; names without a
    // space stay as they are.
    const std::size_t space = name.find(' ');
    if (space != std::string::npos) object.SetName(name.substr(0, space));
  }
}

}  // namespace game
