/*
 * Works out an action's value from its bindings and tells its listeners. Update and
 * NotifyPerformed are separate steps: Update returns whether a notification is due, and the caller
 * sends it later.
 */
#include "engine/input/input_action.h"

#include <glm/geometric.hpp>

namespace engine {

InputAction::InputAction(InputActionMap& map, std::string name, std::string id, Type type,
                         std::string expectedControlType, std::vector<InputProcessor> processors)
    : map_(map),
      name_(std::move(name)),
      id_(std::move(id)),
      type_(type),
      expectedControlType_(std::move(expectedControlType)),
      processors_(std::move(processors)) {}

void InputAction::Enable() { enabled_ = true; }

void InputAction::Disable() {
  enabled_ = false;
  // Forgetting the press means that a button still held when the action is enabled again counts as
  // a new press.
  pressed_ = false;
  performedThisFrame_ = false;
  value_ = glm::vec2(0.0f);
}

int InputAction::AddPerformed(Callback callback) {
  performed_.emplace_back(nextHandle_, std::move(callback));
  return nextHandle_++;
}

void InputAction::RemovePerformed(int handle) {
  std::erase_if(performed_, [handle](const auto& entry) { return entry.first == handle; });
}

bool InputAction::Update(const InputSystem& input) {
  performedThisFrame_ = false;
  if (!enabled_) return false;
  glm::vec2 strongest(0.0f);
  for (const BoundControl& control : controls_) {
    const glm::vec2 v = control.Read(input);
    // Ties keep the earlier binding, so the order in the asset decides and nothing flickers.
    if (glm::length(v) > glm::length(strongest)) strongest = v;
  }
  const glm::vec2 previous = value_;
  // The action's processors run after the strongest binding is chosen, so they cannot change which
  // binding wins.
  value_ = InputProcessor::ApplyAll(processors_, strongest);
  const bool changed = value_ != previous;
  switch (type_) {
    case Type::kPassThrough:
      return changed;
    case Type::kValue:
      return changed && value_ != glm::vec2(0.0f);
    case Type::kButton: {
      const bool wasPressed = pressed_;
      // Successive values 0.3, 0.6, 0.8, 0.4, 0.7 notify at 0.6 and at 0.7.
      pressed_ = glm::length(value_) >= kPressPoint;
      return pressed_ && !wasPressed;
    }
  }
  return false;
}

void InputAction::NotifyPerformed() {
  performedThisFrame_ = true;
  // A callback may add or remove callbacks (or disable this action); it works on a copy.
  const std::vector<std::pair<int, Callback>> callbacks = performed_;
  for (const auto& [handle, callback] : callbacks) {
    // Tested before each call, so a callback that disables the action silences those after it. A
    // callback removed during the round is still called once from the copy.
    if (!enabled_) break;
    callback(*this);
  }
}

}  // namespace engine
