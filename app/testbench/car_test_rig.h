// CarTestRig: readies a car placed straight into a test track, as a level's car spawner would:
// applies the saved upgrade levels, switches driving and the engine sound on, and (with `refuel`)
// tops the tank up when it runs low, so the track can be driven for as long as one likes.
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

 protected:
  void Awake() override;
  void Update() override;

 private:
  float fullTank_ = 0.0f;
};

}  // namespace app
