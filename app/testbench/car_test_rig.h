// CarTestRig: readies a car placed straight into a test track, as a level's car spawner would:
// applies upgrade levels, switches driving and the engine sound on, and (with `refuel`) tops the
// tank up when it runs low, so the track can be driven for as long as one likes. The levels are
// the rig's own, set in the scene (a fitted turbo, armour, guns), applied through a store of the
// rig's that is never saved: trying a car out never touches the player's progress.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

namespace app {

class CarTestRig : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> car;
  bool refuel = true;
  int engineLevel = 0;
  int wheelsLevel = 0;
  int weaponsLevel = 0;
  int armorLevel = 0;
  int fuelLevel = 0;
  int transmissionLevel = 0;
  int brakeLevel = 0;
  int turboLevel = 0;

 protected:
  void Awake() override;
  void Update() override;

 private:
  float fullTank_ = 0.0f;
};

}  // namespace app
