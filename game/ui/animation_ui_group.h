// AnimationUiGroup: a named screen layout made of sliding panels, each with the state it takes when
// the layout is switched on (the garage's "carOpen" and "carNotOpen"). The garage registers its
// groups with StaticScript, whose AnimationUISystem switches one by name; buttons may wire Activate.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/ui/panel_state.h"

namespace game {

class AnimatorControllerForUi;

class AnimationUiGroup : public engine::Behaviour {
 public:
  /// The name the group is switched by.
  std::string groupName;
  /// The group's panels, switched in this order.
  std::vector<engine::Ref<AnimatorControllerForUi>> animatorControllersForUi;
  /// Parallel to the panels: true opens the panel, false closes it.
  std::vector<PanelState> activeState;
  /// For the scene's readers only.
  int count = 0;

  /// Opens or closes each panel as activeState says. A panel without an entry (or one that is
  /// gone) is left as it is.
  void Activate();

 private:
  bool warnedShortList_ = false;
};

}  // namespace game
