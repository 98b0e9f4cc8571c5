#include "game/ui/animation_ui_group.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "game/ui/animator_controller_for_ui.h"

namespace game {

VORNHAUL_COMPONENT(AnimationUiGroup, engine::Behaviour) {
  VORNHAUL_FIELD(groupName);
  VORNHAUL_FIELD(animatorControllersForUi);
  VORNHAUL_FIELD(activeState);
  VORNHAUL_FIELD(count);
  VORNHAUL_METHOD(Activate);
}

// By index, with the sizes read again each time: showing a panel wakes its behaviours, and
// nothing stops one of them from touching this group's lists.
void AnimationUiGroup::Activate() {
  for (std::size_t i = 0; i < animatorControllersForUi.size(); ++i) {
    AnimatorControllerForUi* panel = animatorControllersForUi[i].get();
    if (panel == nullptr) continue;
    if (i >= activeState.size()) {
      // Reading past the list would be undefined; the panel keeps its state and the scene's
      // author hears about it once.
      if (!warnedShortList_)
        engine::Log::Warn("panel group '{}' on '{}': {} panels but {} entries in activeState; the panels "
                          "without one are left as they are",
                          groupName, gameObject().name(), animatorControllersForUi.size(), activeState.size());
      warnedShortList_ = true;
      continue;
    }
    panel->gameObject().SetActive(true);
    panel->OpenClosed(activeState[i]);
  }
}

}  // namespace game
