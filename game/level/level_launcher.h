// LevelLauncher: starting a level as the garage does: the shared state says which level and car
// (the car's template), whether it is an extra level (a name ending in "E" plays its base level's
// scene), and the level-start event goes to analytics; then the level loads.
#pragma once

#include <string>

namespace game {

class LevelLauncher {
 public:
  enum class Refusal {
    kNone,
    kUnknownLevel,
    kUnknownCar,  // no such template, or one that is not a car
    /// The car's template, or a file it uses (a sound, a material), does not load.
    kBrokenContent,
  };
  /// What Prepare found: the scene to load, or why the level cannot start.
  struct Plan {
    /// Empty when the level cannot start.
    std::string scene;
    Refusal refusal = Refusal::kNone;
    std::string reason;
  };

  /// Sets the shared state for `level` driven with the car template `car`, and returns the scene
  /// to load. It refuses a level that is not one of the build order's "Level-N" scenes (an extra
  /// level "Level-NE" plays Level-N), a template that does not exist or carries no CarControll, and
  /// a car template that does not load.
  static Plan Prepare(const std::string& level, const std::string& car);
  /// The car half of Prepare, for a scene that takes a car without being a level (the test
  /// track): refuses as Prepare does and, on success, makes the template the chosen car
  /// (StaticScript::curCar); the plan's scene stays empty either way.
  static Plan ChooseCar(const std::string& car);
  /// Whether a scene is a level by its name, "Level-" and a number: the garage, the menus and the
  /// developer scenes have no start line for a car.
  static bool IsLevelScene(const std::string& name);
  /// Prepare, the level-start event, and an asynchronous load of the level's scene. A car template
  /// that does not load is reported as the scene's broken content.
  static bool Launch(const std::string& level, const std::string& car);
  /// The level-start event for `level` played with the car `carName`, and an asynchronous load of
  /// the level's scene (an extra level's base scene). The shared state is the caller's: the
  /// garage sets it from its own buttons and cars.
  static void Load(const std::string& level, const std::string& carName);
};

}  // namespace game
