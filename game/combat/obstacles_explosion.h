// ObstaclesExplosion: an explosive prop of a level (a barrel, a gas tank). The player's car
// touching it sets it off once: the camera shakes, the explosion effect is left behind, every
// zombie within reach dies, the car and loose props within reach are thrown, and the prop is gone.
// Its kills are not counted.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace game {

class ObstaclesExplosion : public engine::Behaviour {
 public:
  /// Radius of the sphere the explosion looks for victims in.
  float overlapRadius = 0.0f;
  /// The push given to each zombie killed; a quarter of it, in whole numbers, throws the car and
  /// loose props.
  int force = 0;
  /// The pushes' radius, the zombies' included.
  int explosionRadius = 0;
  engine::Ref<engine::GameObject> particle;
  float shakeIntensity = 0.0f;
  float shakeTimer = 0.0f;

  /// The push the car and loose props receive: force / 4, the remainder dropped toward zero.
  static float PropPush(int force) { return static_cast<float>(force / 4); }

  /// Explodes now.
  void Damage();
  bool triggered() const { return triggered_; }

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  bool triggered_ = false;
};

}  // namespace game
