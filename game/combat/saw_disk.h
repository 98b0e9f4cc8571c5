// SawDisk: the launcher's cutting projectile. It kills, with blood, every zombie it passes through
// and counts each; it is not used up by them, and its template decides how long it flies.
#pragma once

#include "engine/core/behaviour.h"

namespace game {

class SawDisk : public engine::Behaviour {
 public:
  /// The push given to each zombie cut.
  int forceForZombie = 0;

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
