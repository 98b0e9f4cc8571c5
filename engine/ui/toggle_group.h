// ToggleGroup: at most one of its toggles is on; with allowSwitchOff false, the one that is on
// cannot be switched off by clicking it again.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"

namespace engine {

class Toggle;

class ToggleGroup : public Behaviour {
 public:
  bool allowSwitchOff = false;

  /// The toggles that name this group, on active objects.
  std::vector<Toggle*> toggles() const;
  /// Called by a toggle that has just been switched on.
  void NotifyOn(Toggle& chosen);
};

}  // namespace engine
