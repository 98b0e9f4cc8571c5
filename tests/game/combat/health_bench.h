// Shared by the car-health tests: the real Car1 on flat ground in a headless world, readied as a
// level readies it (a health bar handed over, the saved armour level applied, a run to end) but
// parked, and zombies built in code: a trigger capsule on the zombie layer with its blow.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/capsule_collider.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/image.h"
#include "game/combat/car_weapons.h"
#include "game/combat/hp_bar.h"
#include "game/state/run_end_sink.h"
#include "game/state/static_script.h"
#include "game/vehicle/car_drive_fixture.h"
#include "game/zombies/zombie.h"

namespace combat_test {

/// Stands in for the run controller: keeps every end it is told of.
class RunEnds : public game::RunEndSink {
 public:
  std::vector<game::GameEndState> ends;
  void Finish(game::GameEndState gameEndState) override { ends.push_back(gameEndState); }
};

struct Setup {
  int armorLevel = 0;
  bool healthBar = true;
  /// Replaces Car1's armour strengths when set.
  std::optional<std::vector<float>> armorStrenght;
};

class HealthBench {
 public:
  explicit HealthBench(const Setup& setup = {}) : drive_(false) {
    game::StaticScript::Reset();
    weapons_ = drive_.car().GetComponent<game::CarWeapons>();
    engine::GameObject* level = engine::GameObject::Create("GameManager");
    ends_ = level->AddComponent<RunEnds>();
    drive_.control().gameManager = ends_;
    if (setup.healthBar) {
      engine::GameObject* health = engine::GameObject::Create("Health");
      bar_ = health->AddComponent<game::HpBar>();
      bar_->changeSpeed = 0.02f;
      bar_->hp2 = Image(*health, "HpTrail");
      bar_->hp1 = Image(*health, "HpBar");
      bar_->hpLight = Image(*health, "HpLight");
      weapons_->hpBar = bar_;
    }
    if (setup.armorStrenght) stats().armorStrenght = *setup.armorStrenght;
    engine::PlayerPrefs::SetInt("Car1Armor", setup.armorLevel);
    stats().GetSaveParametrs();
    // The first frame runs the car's start: the activation volume leaves the car.
    drive_.Steps(1);
  }
  ~HealthBench() { game::StaticScript::Reset(); }
  HealthBench(const HealthBench&) = delete;
  HealthBench& operator=(const HealthBench&) = delete;

  /// A zombie standing beside the car whose capsule the car can be told it touched.
  engine::Collider& Zombie(float strength, int damage, bool frozen = false) {
    engine::GameObject* go = engine::GameObject::Create("Zombie");
    go->SetActive(false);
    go->SetLayer(game::CarWeapons::kZombieLayer);
    go->transform().SetPosition({6, 1, 0});
    auto* capsule = go->AddComponent<engine::CapsuleCollider>();
    capsule->isTrigger = true;
    auto* zombie = go->AddComponent<game::Zombie>();
    zombie->strength = strength;
    zombie->damage = damage;
    zombie->sounds.emplace_back();
    zombie->bloods.emplace_back();
    if (frozen) zombie->particleTypeStandart = game::Zombie::ParticleType::Ice;
    go->SetActive(true);
    return *capsule;
  }

  game::CarWeapons& weapons() { return *weapons_; }
  game::CarsStats& stats() { return drive_.stats(); }
  game::CarControll& control() { return drive_.control(); }
  engine::GameObject& car() { return drive_.car(); }
  engine::Rigidbody& body() { return drive_.body(); }
  game::HpBar& bar() { return *bar_; }
  const std::vector<game::GameEndState>& ends() const { return ends_->ends; }
  vehicle_test::DriveBench& drive() { return drive_; }
  /// How many of Car1's armour plates are still fitted.
  int PlatesLeft() {
    int left = 0;
    for (const auto& plate : drive_.stats().armorObj) left += plate->activeSelf() ? 1 : 0;
    return left;
  }

 private:
  static engine::Image* Image(engine::GameObject& parent, const char* name) {
    return engine::GameObject::Create(name, &parent.transform())->AddComponent<engine::Image>();
  }

  vehicle_test::DriveBench drive_;
  game::CarWeapons* weapons_ = nullptr;
  game::HpBar* bar_ = nullptr;
  RunEnds* ends_ = nullptr;
};

}  // namespace combat_test
