// ReviewSettings: how the local review service behaves: how long its answers take on the engine
// clock and whether a store is there at all.
#pragma once

namespace engine {
class ProjectSettings;
}

namespace sdk {

struct ReviewSettings {
  /// Game seconds before each operation completes. "reviewDelaySeconds"
  float delaySeconds = 0.2f;
  /// False: requests complete with StoreNotFound. "reviewAvailable" (0 or 1)
  bool available = true;

  static ReviewSettings FromProject(const engine::ProjectSettings& project);
};

}  // namespace sdk
