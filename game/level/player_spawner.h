// PlayerSpawner: puts the player's chosen car into the level when the level starts: a copy of the
// car's template at the start point, wired to the level's gauges and run controller, its saved
// upgrades applied, the camera following it; then it starts the run, shows the fire and turbo
// buttons the car has use for, and starts its weapons.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class RectTransform;
class Text;
class VirtualCamera;
}  // namespace engine

namespace game {

class HpBar;

class PlayerSpawner : public engine::Behaviour {
 public:
  engine::Ref<engine::VirtualCamera> camera;
  engine::Ref<engine::GameObject> spawnPos;
  engine::Ref<engine::RectTransform> speedometrArrow;
  engine::Ref<engine::RectTransform> turboTimerArrow;
  engine::Ref<engine::RectTransform> fuelArrow;
  engine::Ref<engine::GameObject> curCar;
  engine::Ref<engine::GameObject> fireButton;
  engine::Ref<engine::GameObject> turboButton;
  engine::Ref<engine::GameObject> ammoElement;
  /// The level's health bar, handed to the car's health.
  engine::Ref<HpBar> hpBar;
  engine::Ref<engine::Text> ammoCount;

 protected:
  void OnEnable() override;

 private:
  void Spawn();
  bool spawned_ = false;
};

}  // namespace game
