// CarHealthStart: the car's health component as CarsStats sees it. CarsStats calls StartGame once
// the car's health and levels are set, both after creating the upgrade keys and after applying the
// saved levels, so the health takes its armour strength and full health from the applied values.
// The combat library's health component fills it in; a car without one simply has no health yet.
#pragma once

#include "engine/core/behaviour.h"

namespace game {

class CarHealthStart : public engine::Behaviour {
 public:
  virtual void StartGame() = 0;
};

}  // namespace game
