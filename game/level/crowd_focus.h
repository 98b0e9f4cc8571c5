// CrowdFocus: keeps the zombie crowd's attention on the player's car. The crowd gives its full
// avoidance only to the zombies nearest its focus; those are the ones the player sees jostle
// around the car, so the focus is the car of this run, whichever car the spawner put in. The dead
// left behind that car lie still from where it no longer sees them.
#pragma once

#include "engine/core/behaviour.h"

namespace game {

class CrowdFocus : public engine::Behaviour {
 protected:
  void Update() override;
  void OnDisable() override;
};

}  // namespace game
