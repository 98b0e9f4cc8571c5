#include "app/testbench/car_test_rig.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/preference_store.h"
#include "engine/reflect/type_registry.h"
#include "game/state/cars_stats.h"
#include "game/state/save_keys.h"
#include "game/vehicle/car_controll.h"

namespace app {

VORNHAUL_COMPONENT(CarTestRig, engine::Behaviour) {
  VORNHAUL_FIELD(car);
  VORNHAUL_FIELD(refuel);
  VORNHAUL_FIELD(engineLevel);
  VORNHAUL_FIELD(wheelsLevel);
  VORNHAUL_FIELD(weaponsLevel);
  VORNHAUL_FIELD(armorLevel);
  VORNHAUL_FIELD(fuelLevel);
  VORNHAUL_FIELD(transmissionLevel);
  VORNHAUL_FIELD(brakeLevel);
  VORNHAUL_FIELD(turboLevel);
}

// Before the car's own Start, which gathers the wheels of the wheel set the levels chose.
void CarTestRig::Awake() {
  engine::GameObject* target = car.get();
  if (target == nullptr) {
    engine::Log::Warn("car test rig '{}': no car to ready", name());
    return;
  }
  if (auto* stats = target->GetComponent<game::CarsStats>()) {
    // A store that lives for this call only and is never loaded, so it can never be saved.
    engine::PreferenceStore showroom{std::filesystem::path()};
    const std::string name = game::SaveKeys::CarName(target->name());
    const std::pair<std::string_view, int> levels[] = {
        {game::SaveKeys::kEngine, engineLevel},     {game::SaveKeys::kWheels, wheelsLevel},
        {game::SaveKeys::kWeapons, weaponsLevel},   {game::SaveKeys::kArmor, armorLevel},
        {game::SaveKeys::kFuel, fuelLevel},         {game::SaveKeys::kTransmission, transmissionLevel},
        {game::SaveKeys::kWheelBreakTorqueLevel, brakeLevel}, {game::SaveKeys::kTurbo, turboLevel}};
    for (const auto& [suffix, level] : levels) showroom.SetInt(game::SaveKeys::CarKey(name, suffix), level);
    {
      engine::Service<engine::PreferenceStore>::Scope tryingOut(showroom);
      stats->GetSaveParametrs();
    }
    fullTank_ = stats->fuel;
  }
  if (auto* control = target->GetComponent<game::CarControll>()) {
    control->driveEnabled = true;
    if (engine::AudioSource* sound = control->engineSound.get()) sound->SetEnabled(true);
  }
}

void CarTestRig::Update() {
  engine::GameObject* target = car.get();
  if (!refuel || target == nullptr) return;
  auto* stats = target->GetComponent<game::CarsStats>();
  if (stats != nullptr && stats->fuel < 1.0f) stats->fuel = fullTank_;
}

}  // namespace app
