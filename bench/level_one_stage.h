// LevelOneStage: sets Level-1 up as a run would for the benches that put a horde on it: the
// garage's Car1 put in by the level's own spawner, the navigation mesh from the bench's cache, and
// the level's own zombies taken away, so the bench's horde is the only one. bench_zombies and
// bench_horde_view share it.
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class Collider;
class Content;
class GameObject;
class PhysicsWorld;
class NavigationSystem;
class Runtime;
}  // namespace engine

namespace bench {

class LevelOneStage {
 public:
  /// A standing zombie's middle and girth, clear of the ground it stands on.
  static constexpr float kBodyMiddle = 1.0f;
  static constexpr float kBodyRadius = 0.6f;

  /// Loads the templates the bench needs (Car1 and `templates`) and Level-1 into `runtime`, and
  /// sets `nav`'s mesh, baked into or read from `cacheDir` under `sceneHash`. Returns the player's
  /// car, or null with `problem` saying what failed (a template, the level, its mesh or its car).
  static engine::GameObject* Set(engine::Runtime& runtime, engine::Content& content, engine::NavigationSystem& nav,
                                 const std::vector<std::string>& templates, const std::filesystem::path& cacheDir,
                                 std::uint64_t sceneHash, std::string& problem);
  /// The program's own navigation cache under the temporary directory, emptied at its first use in
  /// the process, so a bench bakes once and then reads the mesh as a level load does.
  static std::filesystem::path CacheDir(const std::string& bench);
  /// Whether a solid prop (a crate, a fence, a stand tree) stands where a zombie would at `at`: it
  /// would die there at once. `scratch` holds the overlaps, kept by the caller between calls.
  static bool Blocked(engine::PhysicsWorld& physics, const glm::vec3& at, std::vector<engine::Collider*>& scratch);
};

}  // namespace bench
