/*
 * Brings up Level-1 with the player's car, a navigation mesh and none of the level's own zombies,
 * and tests whether a body fits at a point. Set goes in order: shared statics, templates, scene,
 * mesh and car check, zombie removal. A step that fails fills problem and returns null at once,
 * leaving the effects of earlier steps in place. CacheDir gives a directory that can be passed to
 * Set.
 */
#include "level_one_stage.h"

#include <unistd.h>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_baker.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/reflect/content.h"
#include "engine/reflect/template_library.h"
#include "game/state/static_script.h"
#include "game/zombies/zombie.h"

namespace bench {

engine::GameObject* LevelOneStage::Set(engine::Runtime& runtime, engine::Content& content, engine::NavigationSystem& nav,
                                       const std::vector<std::string>& templates, const std::filesystem::path& cacheDir,
                                       std::uint64_t sceneHash, std::string& problem) {
  game::StaticScript::Reset();
  std::vector<std::string> needed{"Car1"};
  needed.insert(needed.end(), templates.begin(), templates.end());
  for (const std::string& name : needed) {
    if (auto loaded = content.templates().Load(name); !loaded) {
      problem = "the " + name + " template did not load: " + loaded.error().what();
      return nullptr;
    }
  }
  // Car1 heads needed, so the loop has already seen it load. curCar must be set before LoadNow:
  // the level's load puts the car in, and it is read back below from curCarForLevel.
  game::StaticScript::curCar = *content.templates().Load("Car1");
  game::StaticScript::curLevelName = "Level-1";
  content.RegisterScenes(runtime.scenes());
  const int index = runtime.scenes().IndexOf("Level-1");
  std::string error;
  if (index < 0 || !runtime.scenes().LoadNow(index, &error)) {
    problem = "Level-1 did not load: " + (index < 0 ? std::string("no such scene") : error);
    return nullptr;
  }
  nav.SetNavMesh(engine::NavMeshBaker(cacheDir).Load(sceneHash));
  engine::GameObject* car = game::StaticScript::curCarForLevel.get();
  if (nav.navMesh() == nullptr || car == nullptr) {
    problem = nav.navMesh() == nullptr ? "Level-1 gave no navigation mesh" : "no car was put into Level-1";
    return nullptr;
  }
  // The level's own population would wake with the bench's horde and blur what it costs.
  for (game::Zombie* own : engine::GameObject::FindObjectsOfType<game::Zombie>()) engine::Object::Destroy(&own->gameObject());
  return car;
}

bool LevelOneStage::Blocked(engine::PhysicsWorld& physics, const glm::vec3& at, std::vector<engine::Collider*>& scratch) {
  // With at.y = 2 the sphere spans 2.4 to 3.6, so flat ground at height 2 stays out of it.
  physics.OverlapSphere(at + glm::vec3(0.0f, kBodyMiddle, 0.0f), kBodyRadius, scratch);
  for (const engine::Collider* c : scratch)
    if (!c->isTrigger) return true;
  return false;
}

std::filesystem::path LevelOneStage::CacheDir(const std::string& bench) {
  // The lambda runs once per process, so the first bench name decides the directory and later
  // calls return it without emptying it.
  static const std::filesystem::path dir = [&bench] {
    auto d = std::filesystem::temp_directory_path() / ("vornhaul_" + bench + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    return d;
  }();
  return dir;
}

}  // namespace bench
