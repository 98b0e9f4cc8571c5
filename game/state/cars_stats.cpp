#include "game/state/cars_stats.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/prefs/player_prefs.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/particle_system.h"
#include "game/state/car_atachement_anim.h"
#include "game/state/car_health_start.h"
#include "game/state/save_keys.h"
#include "game/state/static_script.h"

namespace game {

VORNHAUL_COMPONENT(CarsStats, engine::Behaviour) {
  VORNHAUL_FIELD(price);
  VORNHAUL_FIELD(wheelSteringAngle);
  VORNHAUL_FIELD(steringSpeed);
  VORNHAUL_FIELD(turboSpeed);
  VORNHAUL_FIELD(hP);
  VORNHAUL_FIELD(fuel);
  VORNHAUL_FIELD(turboTime);
  VORNHAUL_FIELD(wheelSpeed);
  VORNHAUL_FIELD(wheelTorque);
  VORNHAUL_FIELD(wheelBreakTorque);
  VORNHAUL_FIELD(wheelDriveF);
  VORNHAUL_FIELD(wheelDriveR);
  VORNHAUL_FIELD(centerOfMass);
  VORNHAUL_FIELD(hPLevels);
  VORNHAUL_FIELD(armorStrenght);
  VORNHAUL_FIELD(fuelLevels);
  VORNHAUL_FIELD(turboTimeLevels);
  VORNHAUL_FIELD(wheelSpeedLevels);
  VORNHAUL_FIELD(wheelTorqueLevels);
  VORNHAUL_FIELD(wheelBreakTorqueLevels);
  VORNHAUL_FIELD(armorObj);
  VORNHAUL_FIELD(wheelsObj);
  VORNHAUL_FIELD(weaponObj);
  VORNHAUL_FIELD(turboObj);
  VORNHAUL_FIELD(turboParticle);
  VORNHAUL_FIELD(carForLevel);
  VORNHAUL_METHOD(SetSaveParametrs);
  VORNHAUL_METHOD(GetSaveParametrs);
  VORNHAUL_METHOD(ActivateAtachmentsAnim);
}

namespace {

// The garage applies the levels at every switch of car and after every purchase: a broken stored
// level is reported the first time only, not at each of those.
template <class... A>
void WarnOnce(const std::string& what, fmt::format_string<A...> format, A&&... args) {
  static std::set<std::string, std::less<>> warned;
  if (warned.insert(what).second) engine::Log::Warn(format, std::forward<A>(args)...);
}

void Show(const engine::Ref<engine::GameObject>& attachment, bool shown) {
  if (engine::GameObject* object = attachment.get()) object->SetActive(shown);
}

// Levels only grow, so the display car's earlier attachments are already shown; nothing is hidden.
void ShowFirst(const std::vector<engine::Ref<engine::GameObject>>& attachments, int count) {
  const std::size_t shown = count > 0 ? std::min(attachments.size(), static_cast<std::size_t>(count)) : 0;
  for (std::size_t i = 0; i < shown; ++i) Show(attachments[i], true);
}

void PlayFlyIn(const engine::Ref<engine::GameObject>& attachment) {
  engine::GameObject* object = attachment.get();
  if (object == nullptr || !object->activeInHierarchy()) return;
  if (auto* anim = object->GetComponent<CarAtachementAnim>()) anim->Acticvate();
}

}  // namespace

void CarsStats::SetSaveParametrs() {
  const std::string& car = gameObject().name();
  if (!engine::PlayerPrefs::HasKey(SaveKeys::CarKey(car, SaveKeys::kEngine))) {
    // Progress in any key that survived without "Engine" (a hand-edited or partly restored store)
    // is kept: only the missing keys start at 0.
    for (std::string_view suffix : SaveKeys::kUpgradeSuffixes) {
      const std::string key = SaveKeys::CarKey(car, suffix);
      if (!engine::PlayerPrefs::HasKey(key)) engine::PlayerPrefs::SetInt(key, 0);
    }
  }
  StartHealth();
}

int CarsStats::ReadLevel(std::string_view car, std::string_view suffix, int lowest, int highest, const char* why) const {
  const std::string key = SaveKeys::CarKey(car, suffix);
  const int level = engine::PlayerPrefs::GetInt(key);
  const int used = std::clamp(level, lowest, highest);
  if (used != level)
    WarnOnce(key + "/level", "'{}': {} is {}, {}; using {}", gameObject().name(), key, level, why, used);
  return used;
}

// The store can hold any number (edited by hand, restored from another version): a level outside
// the table takes its nearest entry instead of reading past either end.
template <class T>
void CarsStats::Take(const std::vector<T>& table, const char* tableName, std::string_view car, std::string_view suffix,
                     int level, T& field) const {
  const std::string key = SaveKeys::CarKey(car, suffix);
  if (table.empty()) {
    WarnOnce(key + "/" + tableName, "'{}': {} is empty; the value for {} stays as it is", gameObject().name(),
             tableName, key);
    return;
  }
  const std::int64_t last = static_cast<std::int64_t>(table.size()) - 1;
  const std::int64_t index = std::clamp<std::int64_t>(level, 0, last);
  if (index != level)
    WarnOnce(key + "/" + tableName, "'{}': {} is {} but {} has {} entries; using entry {}", gameObject().name(), key,
             level, tableName, table.size(), index);
  field = table[static_cast<std::size_t>(index)];
}

void CarsStats::GetSaveParametrs() {
  turboParticle = {};
  const std::string car = SaveKeys::CarName(gameObject().name());
  auto level = [&](std::string_view suffix) { return engine::PlayerPrefs::GetInt(SaveKeys::CarKey(car, suffix)); };

  // armorStrenght is read at 3 - armour level, so no armour level beyond 0..3 exists.
  const int armor = ReadLevel(car, SaveKeys::kArmor, 0, kMaxArmorLevel, "outside the armour levels 0 to 3");
  const int turbo = level(SaveKeys::kTurbo);
  Take(hPLevels, "hPLevels", car, SaveKeys::kArmor, armor, hP);
  Take(fuelLevels, "fuelLevels", car, SaveKeys::kFuel, level(SaveKeys::kFuel), fuel);
  Take(turboTimeLevels, "turboTimeLevels", car, SaveKeys::kTurbo, turbo, turboTime);
  Take(wheelSpeedLevels, "wheelSpeedLevels", car, SaveKeys::kTransmission, level(SaveKeys::kTransmission), wheelSpeed);
  Take(wheelTorqueLevels, "wheelTorqueLevels", car, SaveKeys::kEngine, level(SaveKeys::kEngine), wheelTorque);
  Take(wheelBreakTorqueLevels, "wheelBreakTorqueLevels", car, SaveKeys::kWheelBreakTorqueLevel,
       level(SaveKeys::kWheelBreakTorqueLevel), wheelBreakTorque);

  ScaleHealthByLevelClass();

  if (turbo > 0 && turboObj) {
    turboObj->SetActive(true);
    // Each flame sits one level down: turbo -> nozzle -> flame.
    const engine::Transform& nozzles = turboObj->transform();
    for (std::size_t i = 0; i < nozzles.childCount(); ++i) {
      const engine::Transform* flame = nozzles.GetChild(i)->GetChild(0);
      if (flame == nullptr) continue;
      if (auto* particles = flame->gameObject().GetComponent<engine::ParticleSystem>()) turboParticle.emplace_back(particles);
    }
  }

  ShowFirst(armorObj, armor);

  // A level past the last set shows none; a negative one (never written by the game) the base set.
  const int wheels = ReadLevel(car, SaveKeys::kWheels, 0, std::numeric_limits<int>::max(), "below level 0");
  for (const auto& set : wheelsObj) Show(set, false);
  if (static_cast<std::size_t>(wheels) < wheelsObj.size()) Show(wheelsObj[static_cast<std::size_t>(wheels)], true);

  ShowFirst(weaponObj, level(SaveKeys::kWeapons));

  // The health takes the armour strength and, in a level, hands hP to the health bar.
  StartHealth();
}

void CarsStats::StartHealth() {
  if (CarHealthStart* health = GetComponent<CarHealthStart>()) health->StartGame();
}

// A car driven on a level above its class is weaker: 0.9 at one level above it, 1/12 less for each
// further level, never below 0.3. The arithmetic stays in 32-bit floats, so a car's health is the
// same on every build: six levels above, 1000 health gives 399, not 400.
void CarsStats::ScaleHealthByLevelClass() {
  const std::string& levelName = StaticScript::curLevelName;
  if (levelName.empty() || SaveKeys::IsExtraLevel(levelName)) return;
  // "Level-N": the number is the piece after the first '-'.
  const std::size_t dash = levelName.find('-');
  const std::string_view rest = dash == std::string::npos ? std::string_view() : std::string_view(levelName).substr(dash + 1);
  const std::string_view number = rest.substr(0, rest.find('-'));
  int n = 0;
  const bool read = !number.empty() && [&] {
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), n);
    return error == std::errc() && end == number.data() + number.size();
  }();
  if (!read) {
    WarnOnce(levelName + "/level-number", "level '{}' has no number after '-'; health is not scaled", levelName);
    return;
  }
  const std::int64_t above = static_cast<std::int64_t>(n) - carForLevel;
  if (above <= 0) return;
  float factor = 0.9f + static_cast<float>(above) / -12.0f;
  if (factor < 0.3f) factor = 0.3f;
  hP = static_cast<int>(static_cast<float>(hP) * factor);
}

void CarsStats::ActivateAtachmentsAnim() {
  for (const auto& plate : armorObj) PlayFlyIn(plate);
  for (const auto& weapon : weaponObj) PlayFlyIn(weapon);
  PlayFlyIn(turboObj);
}

}  // namespace game
