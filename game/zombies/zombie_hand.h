// ZombieHand: a zombie's limb with its own body that grabs the car when it hits it, hanging on by
// a hinge for a few seconds so the limb (and whatever hangs from it) is dragged along. Once only.
#pragma once

#include "engine/core/behaviour.h"

namespace game {

class ZombieHand : public engine::Behaviour {
 public:
  static constexpr int kCarLayer = 9;
  /// The hold lasts a whole number of seconds from kMinHold to kHoldEnd - 1.
  static constexpr int kMinHold = 3;
  static constexpr int kHoldEnd = 10;

  /// The hand has hooked onto the car once.
  bool triggered = false;

  void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
