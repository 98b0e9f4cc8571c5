// UpgradeStepCounts: the "steps" object of content/cars/upgrades.json, one count per upgrade under
// the upgrade's own name, as the reflection reads it. A count the file leaves out keeps kNotGiven,
// so UpgradeSteps can tell a missing count from a wrong one.
#pragma once

#include <limits>

namespace game {

struct UpgradeStepCounts {
  static constexpr int kNotGiven = std::numeric_limits<int>::min();

  int Wheels = kNotGiven;
  int Weapons = kNotGiven;
  int Armor = kNotGiven;
  int Fuel = kNotGiven;
  int Transmission = kNotGiven;
  int Engine = kNotGiven;
  int wheelBreakTorqueLevel = kNotGiven;
  int Turbo = kNotGiven;
};

}  // namespace game
