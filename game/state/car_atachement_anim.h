// CarAtachementAnim: the fly-in of a newly fitted attachment (armour plate, weapon, turbo). Its
// parts burst out from the attachment together, then slide back into place one after another.
// Each attachment plays it once per saved game; CarsStats starts it when the upgrade panel closes.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"

namespace game {

class CarAtachementAnim : public engine::Behaviour {
 public:
  /// Plays the fly-in unless this attachment's key says it has played.
  void Acticvate();

 private:
  /// Moves the children; hiding or destroying the attachment stops it where it is.
  engine::Routine TransformPos();
};

}  // namespace game
