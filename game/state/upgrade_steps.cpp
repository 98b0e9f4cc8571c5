/*
 * Checks the per-upgrade step counts against their limits and hands out the loaded asset. Names()
 * and Counts() are parallel lists, so StepsOf and Check both go from a name's index to the member
 * holding its count. Check reports bad content through the read context; Current loads the asset
 * through the registry and turns a failed load into a report and a null result.
 */
#include "game/state/upgrade_steps.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/reflect/asset_registry.h"
#include "engine/reflect/read_context.h"
#include "engine/reflect/type_registry.h"
#include "game/state/cars_stats.h"

namespace game {
namespace {

// The armour has as many steps as a car has plates, and the health table is read at 3 - level.
constexpr int kMostArmorSteps = CarsStats::kMaxArmorLevel;
constexpr int kMostSteps = 20;

// In the order of Names().
const std::array<int UpgradeStepCounts::*, 8>& Counts() {
  // Entry i must be the member that Names()[i] names: swapping two here would make StepsOf return
  // another upgrade's count with no error.
  static const std::array<int UpgradeStepCounts::*, 8> counts = {
      &UpgradeStepCounts::Wheels, &UpgradeStepCounts::Weapons,      &UpgradeStepCounts::Armor,
      &UpgradeStepCounts::Fuel,   &UpgradeStepCounts::Transmission, &UpgradeStepCounts::Engine,
      &UpgradeStepCounts::wheelBreakTorqueLevel, &UpgradeStepCounts::Turbo};
  return counts;
}

// The lambda runs while static objects are initialised, which registers the kind before Current
// asks for it; the bool only gives it something to initialise.
[[maybe_unused]] const bool kUpgradeStepsKind = [] {
  engine::AssetRegistry::RegisterReflectedKind<UpgradeSteps>("cars", "UpgradeSteps");
  return true;
}();

}  // namespace

VORNHAUL_STRUCT(UpgradeSteps) {
  VORNHAUL_FIELD(steps);
  VORNHAUL_FIELD(cars);
}

const std::array<std::string_view, 8>& UpgradeSteps::Names() {
  static const std::array<std::string_view, 8> names = {"Wheels", "Weapons", "Armor", "Fuel", "Transmission", "Engine",
                                                        "wheelBreakTorqueLevel", "Turbo"};
  return names;
}

int UpgradeSteps::StepsOf(std::string_view upgrade) const {
  const auto& names = Names();
  const auto it = std::find(names.begin(), names.end(), upgrade);
  // The index found in Names() picks the member: "Armor" is at 2, so Counts()[2] reads
  // steps.Armor.
  return it == names.end() ? 0 : steps.*Counts()[std::size_t(it - names.begin())];
}

void UpgradeSteps::Check(engine::ReadContext& context) const {
  for (std::size_t i = 0; i < Names().size(); ++i) {
    const std::string name(Names()[i]);
    engine::ReadContext::FieldScope field(context, "steps." + name);
    const int n = steps.*Counts()[i];
    // kNotGiven is the lowest int, so it would fail the range test too; testing it first names the
    // real cause.
    if (n == UpgradeStepCounts::kNotGiven) context.Fail("is missing");
    const int most = name == "Armor" ? kMostArmorSteps : kMostSteps;
    if (n < 1 || n > most) context.Fail("is from 1 to " + std::to_string(most));
  }
  engine::ReadContext::FieldScope field(context, "cars");
  if (cars.empty()) context.Fail("is a list of car template names");
  for (const std::string& car : cars)
    if (car.empty()) context.Fail("holds names");
}

std::shared_ptr<const UpgradeSteps> UpgradeSteps::Current() {
  engine::AssetRegistry* registry = engine::AssetRegistry::Get();
  if (registry == nullptr) return nullptr;
  engine::LoadResult<std::shared_ptr<const UpgradeSteps>> steps = registry->Load<UpgradeSteps>(kAssetPath);
  if (!steps) {
    // The garage's prices and bars follow these counts: without them its scene does not go on.
    if (engine::SceneManager* scenes = engine::SceneManager::Get()) scenes->ReportBrokenContent(steps.error().what());
    else engine::Log::Error("{}", steps.error().what());
    return nullptr;
  }
  return *steps;
}

}  // namespace game
