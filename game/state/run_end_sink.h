// RunEndSink: where the car's own systems say that the run is over, with the reason: the fuel
// running out (CarControll) and the health reaching zero (the car's health). The level's run
// controller, GameManager, is the sink; it sits above the car in the game's library order, so the
// car knows only this.
#pragma once

#include "engine/core/behaviour.h"
#include "game/state/game_end_state.h"

namespace game {

class RunEndSink : public engine::Behaviour {
 public:
  /// Ends the run for `gameEndState`; the first reason of a run stands and later calls change nothing.
  virtual void Finish(GameEndState gameEndState) = 0;
};

}  // namespace game
