// LevelRewards: a level's money rates, beside its run controller: per zombie killed, per metre
// driven, per second of the run and per second in the air.
#pragma once

#include "engine/core/behaviour.h"

namespace game {

class LevelRewards : public engine::Behaviour {
 public:
  float zombie = 0.0f;
  float distance = 0.0f;
  float time = 0.0f;
  float airTime = 0.0f;
};

}  // namespace game
