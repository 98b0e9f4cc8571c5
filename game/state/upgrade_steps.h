// UpgradeSteps: how many steps each of the eight upgrades has, the same for every car, read from
// content/cars/upgrades.json ("cars/upgrades"). The garage's step bars show as many indicators,
// and every car's level tables hold one more entry than the steps (level 0 is the bare car); the
// cars list names the car templates in the garage's order.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/upgrade_step_counts.h"

namespace engine {
class ReadContext;
}

namespace game {

class UpgradeSteps {
 public:
  static constexpr const char* kAssetPath = "cars/upgrades";
  /// The upgrades in the order the saved keys are created.
  static const std::array<std::string_view, 8>& Names();

  // As the file holds them; the engine's reflected-asset reader fills them in.
  UpgradeStepCounts steps;
  std::vector<std::string> cars;

  /// 0 for a name that is not an upgrade.
  int StepsOf(std::string_view upgrade) const;

  /// Runs after the file is read: every count present and in its range, at least one car.
  void Check(engine::ReadContext& context) const;
  /// The one the open content holds; null when there is no content, or when the file is broken,
  /// which is reported as the scene's broken content (SceneManager::ReportBrokenContent).
  static std::shared_ptr<const UpgradeSteps> Current();
};

}  // namespace game
