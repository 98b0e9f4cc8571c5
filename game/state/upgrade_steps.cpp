#include "game/state/upgrade_steps.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/reflect/asset_registry.h"
#include "engine/reflect/json.h"
#include "engine/reflect/load_error.h"
#include "game/state/cars_stats.h"

namespace game {
namespace {

// The armour has as many steps as a car has plates, and the health table is read at 3 - level.
constexpr int kMostArmorSteps = CarsStats::kMaxArmorLevel;
constexpr int kMostSteps = 20;

[[maybe_unused]] const bool kUpgradeStepsKind = [] {
  engine::AssetRegistry::RegisterKind({"cars", ".json", std::type_index(typeid(UpgradeSteps)), "UpgradeSteps",
                                       [](const std::filesystem::path& file, const std::string& shown, engine::AssetRegistry&) {
                                         std::ifstream in(file, std::ios::binary);
                                         if (!in) throw engine::LoadError(shown, "", "", "cannot be read");
                                         std::stringstream text;
                                         text << in.rdbuf();
                                         return std::static_pointer_cast<void>(UpgradeSteps::Read(text.str(), shown));
                                       }});
  return true;
}();

}  // namespace

const std::array<std::string_view, 8>& UpgradeSteps::Names() {
  static const std::array<std::string_view, 8> names = {"Wheels", "Weapons", "Armor", "Fuel", "Transmission", "Engine",
                                                        "wheelBreakTorqueLevel", "Turbo"};
  return names;
}

int UpgradeSteps::StepsOf(std::string_view upgrade) const {
  const auto& names = Names();
  const auto it = std::find(names.begin(), names.end(), upgrade);
  return it == names.end() ? 0 : steps_[std::size_t(it - names.begin())];
}

std::shared_ptr<UpgradeSteps> UpgradeSteps::Read(const std::string& text, const std::string& shownName) {
  engine::Json json;
  try {
    json = engine::Json::parse(text);
  } catch (const engine::Json::exception& e) {  // a cut-off file, or a number beyond double
    throw engine::LoadError(shownName, "", "", std::string("is not valid JSON: ") + e.what());
  }
  if (!json.is_object()) throw engine::LoadError(shownName, "", "", "holds an object with \"steps\" and \"cars\"");
  auto result = std::make_shared<UpgradeSteps>();
  const engine::Json& steps = json.contains("steps") ? json["steps"] : engine::Json();
  if (!steps.is_object()) throw engine::LoadError(shownName, "", "steps", "is an object of upgrade name to step count");
  for (const auto& [key, value] : steps.items()) {
    if (std::find(Names().begin(), Names().end(), key) == Names().end())
      throw engine::LoadError(shownName, "", "steps." + key, "is not an upgrade");
  }
  for (std::size_t i = 0; i < Names().size(); ++i) {
    const std::string name(Names()[i]);
    const std::string field = "steps." + name;
    if (!steps.contains(name)) throw engine::LoadError(shownName, "", field, "is missing");
    if (!steps[name].is_number_integer()) throw engine::LoadError(shownName, "", field, "is a whole number");
    const int n = steps[name].get<int>();
    const int most = name == "Armor" ? kMostArmorSteps : kMostSteps;
    if (n < 1 || n > most) throw engine::LoadError(shownName, "", field, "is from 1 to " + std::to_string(most));
    result->steps_[i] = n;
  }
  const engine::Json& cars = json.contains("cars") ? json["cars"] : engine::Json();
  if (!cars.is_array() || cars.empty()) throw engine::LoadError(shownName, "", "cars", "is a list of car template names");
  for (const engine::Json& car : cars) {
    if (!car.is_string() || car.get<std::string>().empty()) throw engine::LoadError(shownName, "", "cars", "holds names");
    result->cars_.push_back(car.get<std::string>());
  }
  return result;
}

std::shared_ptr<const UpgradeSteps> UpgradeSteps::Current() {
  engine::AssetRegistry* registry = engine::AssetRegistry::current();
  if (registry == nullptr) return nullptr;
  engine::LoadResult<std::shared_ptr<const UpgradeSteps>> steps = registry->Load<UpgradeSteps>(kAssetPath);
  if (!steps) {
    engine::Log::Error("{}", steps.error().what());
    return nullptr;
  }
  return *steps;
}

}  // namespace game
