/*
 * Switches a map's actions on and off as one, and adds and looks up the actions, which the map
 * owns.
 */
#include "engine/input/input_action_map.h"

namespace engine {

void InputActionMap::Enable() {
  for (const auto& action : actions_) action->Enable();
}

void InputActionMap::Disable() {
  for (const auto& action : actions_) action->Disable();
}

bool InputActionMap::enabled() const {
  for (const auto& action : actions_)
    if (action->enabled()) return true;
  return false;
}

InputAction* InputActionMap::FindAction(std::string_view nameOrId) const {
  // The first match in the order of adding wins. The id is compared only when set, so an empty
  // search text doesn't match an action merely for lacking one.
  for (const auto& action : actions_)
    if (action->name() == nameOrId || (!action->id().empty() && action->id() == nameOrId)) return action.get();
  return nullptr;
}

InputAction& InputActionMap::AddAction(std::string name, std::string id, InputAction::Type type,
                                       std::string expectedControlType, std::vector<InputProcessor> processors) {
  // Held by pointer, so the returned reference stays valid when the list grows.
  actions_.push_back(std::make_unique<InputAction>(*this, std::move(name), std::move(id), type,
                                                   std::move(expectedControlType), std::move(processors)));
  return *actions_.back();
}

}  // namespace engine
