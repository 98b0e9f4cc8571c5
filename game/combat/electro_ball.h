// ElectroBall: the electro gun's ball. Whatever it touches, apart from the player's car and layer
// 2, it acts on: a zombie dies by electricity and is counted, another body is thrown. It goes 1.5
// seconds after its first such contact and keeps acting on what it touches until then.
#pragma once

#include "engine/core/behaviour.h"

namespace game {

class ElectroBall : public engine::Behaviour {
 public:
  /// The push given to a body it touches.
  int force = 0;
  /// The push given to a zombie it touches.
  int forceForZombie = 0;

  /// How long the ball stays after its first contact, in seconds of game time.
  static constexpr float kLifeAfterContact = 1.5f;

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  bool removalScheduled_ = false;
};

}  // namespace game
