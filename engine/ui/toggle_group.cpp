#include "engine/ui/toggle_group.h"

#include "engine/core/game_object.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/toggle.h"

namespace engine {

VORNHAUL_COMPONENT(ToggleGroup, Behaviour) { VORNHAUL_FIELD(allowSwitchOff); }

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : GameObject::FindObjectsOfType<Toggle>())
    if (t->group.get() == this) out.push_back(t);
  return out;
}

void ToggleGroup::NotifyOn(Toggle& chosen) {
  // Others go off with their own notification, so a listener hears both sides of the switch.
  for (Toggle* t : toggles()) {
    if (t == &chosen || !t->isOn()) continue;
    const bool keep = allowSwitchOff;
    allowSwitchOff = true;
    t->SetIsOn(false);
    allowSwitchOff = keep;
  }
}

}  // namespace engine
