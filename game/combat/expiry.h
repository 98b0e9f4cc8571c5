// Expiry: takes a projectile or a one-off effect copy out of the world once it is spent, so a run
// does not pile them up: after `lifetime` seconds of game time (a rocket that never hit, a saw disk
// that flew on), or once every particle effect on it has burnt out (an explosion's fire and smoke).
#pragma once

#include "engine/core/behaviour.h"

namespace game {

class Expiry : public engine::Behaviour {
 public:
  /// Seconds of game time the object lives; 0 sets no limit.
  float lifetime = 0.0f;
  /// Also goes as soon as none of its particle effects (its own and its children's) shows anything.
  bool whenEffectsEnd = false;

 protected:
  void Update() override;

 private:
  bool EffectsEnded() const;

  float age_ = 0.0f;
  bool removing_ = false;
};

}  // namespace game
