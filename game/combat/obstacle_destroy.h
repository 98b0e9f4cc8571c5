// ObstacleDestroy: a breakable prop of a level (a fence, a crate). Anything entering its trigger
// volume breaks it into its effect, once.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace game {

class ObstacleDestroy : public engine::Behaviour {
 public:
  /// The effect left where the prop stood.
  engine::Ref<engine::GameObject> particle;

  bool destroed() const { return destroed_; }

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  // A second entry in the same step, before the removal takes effect, leaves no second effect.
  bool destroed_ = false;
};

}  // namespace game
