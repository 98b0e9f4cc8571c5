// BalanceDisplay: the garage's balance label as the code below the garage sees it. Money
// operations touch no widget; whoever changes the balance outside the garage's own screens (the
// advertising controller paying a reward) asks the garage on screen, if any, to show it again.
#pragma once

#include "engine/core/behaviour.h"

namespace game {

class BalanceDisplay : public engine::Behaviour {
 public:
  /// Writes the saved balance into the label.
  virtual void RefreshMoney() = 0;

  /// Refreshes the balance of the garage in the running scene; nothing happens in a level.
  static void RefreshInScene();
};

}  // namespace game
