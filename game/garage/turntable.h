// Turntable: the garage's display stand, turning slowly about its upright axis so the car on it
// shows every side. Pure show: it moves nothing but its own transform and what stands on it.
#pragma once

#include "engine/core/behaviour.h"

namespace game {

class Turntable : public engine::Behaviour {
 public:
  /// Degrees per second, positive clockwise seen from above.
  float degreesPerSecond = 8.0f;

 protected:
  void Update() override;
};

}  // namespace game
