// FinishPos: a trigger volume that ends the run when the player's car (layer 9) drives into it:
// the finish line (Finish), the water under a crossing (Drowned). It reports once.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/state/game_end_state.h"

namespace game {

class GameManager;

class FinishPos : public engine::Behaviour {
 public:
  engine::Ref<GameManager> gameManager;
  GameEndState endState = GameEndState::Finish;
  bool temp = false;

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
