// LevelLauncher: starting a level as the garage does: the shared state says which level and car
// (the car's template), whether it is an extra level (a name ending in "E" plays its base level's
// scene), and the level-start event goes to analytics; then the level loads.
#pragma once

#include <string>

namespace game {

class LevelLauncher {
 public:
  /// Sets the shared state for `level` driven with the car template `car`, and returns the scene
  /// to load (empty, with the reason logged, when there is no such car template).
  static std::string Prepare(const std::string& level, const std::string& car);
  /// Prepare, the level-start event, and an asynchronous load of the level's scene.
  static bool Launch(const std::string& level, const std::string& car);
};

}  // namespace game
