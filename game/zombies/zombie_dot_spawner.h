// ZombieDotSpawner: the level's placement tool. While a level is built, the level tool calls its
// operations to turn the zombies placed by hand into spawn points and to tidy the scene; in a run
// it only re-creates the recorded props from their templates once, as the level starts.
#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/reflect/asset_ref.h"

namespace engine {
class Material;
}

namespace game {

class Zombie;

class ZombieDotSpawner : public engine::Behaviour {
 public:
  /// The tag every re-created prop carries.
  static constexpr const char* kSpawnedTag = "Spawned";

  /// A placed zombie is matched to the template of its own name.
  std::vector<engine::Ref<engine::GameObject>> zombiePrefabs;
  /// The spawn point template: a ZombieSpawnDot with its trigger.
  engine::Ref<engine::GameObject> zombieDotObject;
  std::vector<engine::Ref<Zombie>> allZombiesInTheScene;
  /// Templates of the recorded props.
  std::vector<engine::Ref<engine::GameObject>> spawnedPrefabs;
  /// The recorded props, one entry per prop in each list. The lightmap lists and the names by
  /// object are kept beside the others for the level's lighting and read by nothing in a run.
  std::vector<std::string> sceneObjectsNameEach;
  std::vector<int> sceneObjectsLightmapIndex;
  std::vector<glm::vec4> sceneObjectsLightmapScaleOffset;
  std::vector<std::string> sceneObjectsName;
  std::vector<glm::vec3> sceneObjectsPos;
  std::vector<glm::quat> sceneObjectsRotate;
  std::vector<glm::vec3> sceneObjectsScale;
  std::vector<engine::AssetRef<engine::Material>> sceneObjectsMaterial;
  std::vector<engine::Ref<engine::GameObject>> nonSimpleObj;

  /// Gathers the Zombie of every active object of the scene into allZombiesInTheScene.
  void GetZombies();
  /// Puts a spawn point where each gathered zombie stands that has a template of its name, then
  /// removes every gathered zombie at once.
  void SpawnZombiesDots();
  /// Re-creates the recorded props as a run would, but keeps the templates' materials unless more
  /// than one material was recorded.
  void SpawnInEditor();
  /// Lists the recorded templates whose mesh is not a "Simplification".
  void SelectNonSimpleObj();
  /// Cuts every active object's name at its first space, so "Runer (12)" matches "Runer" again.
  void FixName();

 protected:
  void OnEnable() override;

 private:
  /// How many props the recorded name, position, rotation and scale lists describe whole; a
  /// shorter list is reported.
  std::size_t RecordedCount() const;
  /// Returns the number of copies made.
  std::size_t Recreate(bool recordedMaterialAlways);

  bool recreated_ = false;
};

}  // namespace game
