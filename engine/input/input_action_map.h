// InputActionMap: a named group of actions with their bindings ("Car", "CameraController"),
// enabled and disabled as one by whoever uses it. A map starts disabled.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_action.h"
#include "engine/input/input_binding.h"

namespace engine {

class InputActionMap {
 public:
  InputActionMap(std::string name, std::string id) : name_(std::move(name)), id_(std::move(id)) {}
  InputActionMap(const InputActionMap&) = delete;
  InputActionMap& operator=(const InputActionMap&) = delete;

  const std::string& name() const { return name_; }
  const std::string& id() const { return id_; }

  void Enable();
  void Disable();
  /// True while any of its actions is enabled.
  bool enabled() const;

  /// By name or id; null when there is none.
  InputAction* FindAction(std::string_view nameOrId) const;
  const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }
  const std::vector<InputBinding>& bindings() const { return bindings_; }

  InputAction& AddAction(std::string name, std::string id, InputAction::Type type, std::string expectedControlType,
                         std::vector<InputProcessor> processors);
  void AddBinding(InputBinding binding) { bindings_.push_back(std::move(binding)); }

 private:
  std::string name_;
  std::string id_;
  std::vector<std::unique_ptr<InputAction>> actions_;
  std::vector<InputBinding> bindings_;
};

}  // namespace engine
