// A car as the scene data builds one, small enough to read in a test: level tables of different
// lengths, four armour plates, three wheel sets, three weapons and a turbo with two flames. The
// plates, weapons and turbo start hidden and carry the fly-in; each plate has two parts and a
// bracket at its origin. The wheel sets all start shown, so a test sees which ones get hidden.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "game/state/car_atachement_anim.h"
#include "game/state/cars_stats.h"

namespace game::test {

struct TestCar {
  engine::GameObject* root = nullptr;
  CarsStats* stats = nullptr;
  std::vector<engine::GameObject*> plates;
  std::vector<engine::GameObject*> wheelSets;
  std::vector<engine::GameObject*> weapons;
  engine::GameObject* turbo = nullptr;
  std::vector<engine::ParticleSystem*> flames;

  std::vector<bool> Shown(const std::vector<engine::GameObject*>& objects) const {
    std::vector<bool> shown;
    for (const engine::GameObject* o : objects) shown.push_back(o->activeSelf());
    return shown;
  }
};

inline engine::GameObject* Part(const std::string& name, engine::GameObject& parent, const glm::vec3& at) {
  engine::GameObject* part = engine::GameObject::Create(name, &parent.transform());
  part->transform().SetLocalPosition(at);
  return part;
}

inline engine::GameObject* Attachment(const std::string& name, engine::GameObject& car, bool withParts) {
  engine::GameObject* attachment = Part(name, car, {0.0f, 1.0f, 0.0f});
  attachment->SetActive(false);
  attachment->AddComponent<CarAtachementAnim>();
  if (withParts) {
    Part(name + "-front", *attachment, {2.0f, 0.0f, 0.0f});
    Part(name + "-side", *attachment, {0.0f, 0.0f, -3.0f});
    Part(name + "-bracket", *attachment, {0.0f, 0.0f, 0.0f});
  }
  return attachment;
}

inline TestCar MakeCar(const std::string& name) {
  TestCar car;
  car.root = engine::GameObject::Create(name);
  car.stats = car.root->AddComponent<CarsStats>();
  CarsStats& s = *car.stats;
  s.hPLevels = {1000, 1100, 1200, 1300, 1400, 1500};
  s.armorStrenght = {1.0f, 0.8f, 0.6f, 0.4f};
  s.fuelLevels = {10.0f, 20.0f, 30.0f};
  s.turboTimeLevels = {1.0f, 2.0f, 3.0f};
  s.wheelSpeedLevels = {100, 200, 300, 400};
  s.wheelTorqueLevels = {50, 60, 70, 80, 90};
  s.wheelBreakTorqueLevels = {5.0f, 6.0f};
  for (int i = 1; i <= 4; ++i) car.plates.push_back(Attachment("Armor" + std::to_string(i), *car.root, true));
  for (int i = 0; i < 3; ++i) car.wheelSets.push_back(Part("Wheels" + std::to_string(i), *car.root, {}));
  for (int i = 1; i <= 3; ++i) car.weapons.push_back(Attachment("Weapon" + std::to_string(i), *car.root, true));
  car.turbo = Attachment("Turbo", *car.root, false);
  for (int i = 0; i < 2; ++i) {
    engine::GameObject* nozzle = Part("Nozzle" + std::to_string(i), *car.turbo, {0.3f * static_cast<float>(i), 0, -1});
    car.flames.push_back(Part("Flame", *nozzle, {})->AddComponent<engine::ParticleSystem>());
  }
  for (auto* o : car.plates) s.armorObj.emplace_back(o);
  for (auto* o : car.wheelSets) s.wheelsObj.emplace_back(o);
  for (auto* o : car.weapons) s.weaponObj.emplace_back(o);
  s.turboObj = car.turbo;
  return car;
}

}  // namespace game::test
