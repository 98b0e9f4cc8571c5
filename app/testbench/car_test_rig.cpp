#include "app/testbench/car_test_rig.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "game/state/cars_stats.h"
#include "game/vehicle/car_controll.h"

namespace app {

VORNHAUL_COMPONENT(CarTestRig, engine::Behaviour) {
  VORNHAUL_FIELD(car);
  VORNHAUL_FIELD(refuel);
}

// Before the car's own Start, which gathers the wheels of the wheel set the levels chose.
void CarTestRig::Awake() {
  engine::GameObject* target = car.get();
  if (target == nullptr) {
    engine::Log::Warn("car test rig '{}': no car to ready", name());
    return;
  }
  if (auto* stats = target->GetComponent<game::CarsStats>()) {
    stats->GetSaveParametrs();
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
