/*
 * Puts the chosen car into the level and connects it to the level's objects: gauges, health bar,
 * camera and run controller. OnEnable triggers Spawn, which copies the template held in
 * StaticScript, applies the saved upgrades, starts the run and finally sets up the weapon and
 * turbo controls from what the upgraded car carries. The order matters, since later steps read
 * what earlier ones set.
 */
#include "game/level/player_spawner.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/virtual_camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/combat/car_weapons.h"
#include "game/combat/hp_bar.h"
#include "game/combat/weapon_starter.h"
#include "game/level/game_manager.h"
#include "game/state/cars_stats.h"
#include "game/state/static_script.h"
#include "game/vehicle/car_controll.h"

namespace game {

VORNHAUL_COMPONENT(PlayerSpawner, engine::Behaviour) {
  VORNHAUL_FIELD(camera);
  VORNHAUL_FIELD(spawnPos);
  VORNHAUL_FIELD(speedometrArrow);
  VORNHAUL_FIELD(turboTimerArrow);
  VORNHAUL_FIELD(fuelArrow);
  VORNHAUL_FIELD(curCar);
  VORNHAUL_FIELD(fireButton);
  VORNHAUL_FIELD(turboButton);
  VORNHAUL_FIELD(ammoElement);
  VORNHAUL_FIELD(hpBar);
  VORNHAUL_FIELD(ammoCount);
}

// Once per scene load, before the level's first frame.
void PlayerSpawner::OnEnable() {
  // Enabling the component again must not create a second car or start the run twice.
  if (spawned_) return;
  spawned_ = true;
  Spawn();
}

// Without a chosen car it returns before StartGame, so the run does not start.
void PlayerSpawner::Spawn() {
  const engine::GameObject* chosen = StaticScript::curCar.get();
  if (chosen == nullptr) {
    engine::Log::Error("level '{}': no car was chosen to drive (the garage sets one before a level loads)", name());
    return;
  }
  // With no start object the car appears at the origin, unrotated.
  glm::vec3 at(0.0f);
  glm::quat facing(1.0f, 0.0f, 0.0f, 0.0f);
  if (const engine::GameObject* start = spawnPos.get()) {
    at = start->transform().position();
    facing = start->transform().rotation();
  }
  // The level works on a copy, so the changes below do not touch the chosen template.
  engine::GameObject* car = engine::Object::Instantiate(*chosen, at, facing);
  curCar = car;
  StaticScript::curCarForLevel = car;
  car->SetActive(true);

  auto* control = car->GetComponent<CarControll>();
  if (control != nullptr) {
    control->driveEnabled = true;
    control->speedometrArrow = speedometrArrow;
    control->turboTimerArrow = turboTimerArrow;
    control->fuelArrow = fuelArrow;
    control->gameManager = GetComponent<GameManager>();
    if (engine::AudioSource* engine = control->engineSound.get()) engine->SetEnabled(true);
  }
  if (auto* body = car->GetComponent<engine::Rigidbody>()) body->SetKinematic(false);
  // Before the levels are applied: applying them starts the health, which fills the bar.
  if (auto* health = car->GetComponent<CarWeapons>()) health->hpBar = hpBar;
  auto* stats = car->GetComponent<CarsStats>();
  if (stats != nullptr) stats->GetSaveParametrs();
  if (engine::VirtualCamera* rig = camera.get()) {
    rig->follow = &car->transform();
    rig->lookAt = &car->transform();
  }
  // The run controller sits on this same object; it is started once the car is placed, wired and
  // upgraded.
  if (auto* manager = GetComponent<GameManager>()) manager->StartGame();

  // Only the first weapon object decides: if it is inactive, the fire button and ammo display are
  // hidden even when a later one is active. The empty test must come before front().
  const bool armed = stats != nullptr && !stats->weaponObj.empty() && stats->weaponObj.front() &&
                     stats->weaponObj.front()->activeSelf();
  if (engine::GameObject* fire = fireButton.get()) fire->SetActive(armed);
  if (engine::GameObject* ammo = ammoElement.get()) ammo->SetActive(armed);
  const bool turbo = stats != nullptr && stats->turboObj && stats->turboObj->activeSelf();
  if (engine::GameObject* button = turboButton.get()) button->SetActive(turbo);
  if (stats != nullptr) WeaponStarter::StartAll(*stats, ammoCount);
}

}  // namespace game
