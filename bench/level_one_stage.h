// LevelOneStage: sets Level-1 up as a run would for the benches that put a horde on it: the
// garage's Car1 put in by the level's own spawner, the navigation mesh from the bench's cache, and
// the level's own zombies taken away, so the bench's horde is the only one. bench_zombies and
// bench_horde_view share it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class Content;
class GameObject;
class NavigationSystem;
class Runtime;
}  // namespace engine

namespace bench {

class LevelOneStage {
 public:
  /// Loads the templates the bench needs (Car1 and `templates`) and Level-1 into `runtime`, and
  /// sets `nav`'s mesh, baked into or read from `cacheDir` under `sceneHash`. Returns the player's
  /// car, or null with `problem` saying what failed (a template, the level, its mesh or its car).
  static engine::GameObject* Set(engine::Runtime& runtime, engine::Content& content, engine::NavigationSystem& nav,
                                 const std::vector<std::string>& templates, const std::filesystem::path& cacheDir,
                                 std::uint64_t sceneHash, std::string& problem);
  /// The program's own navigation cache under the temporary directory, emptied at its first use in
  /// the process, so a bench bakes once and then reads the mesh as a level load does.
  static std::filesystem::path CacheDir(const std::string& bench);
};

}  // namespace bench
