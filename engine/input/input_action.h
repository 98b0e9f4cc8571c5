// InputAction: one thing the player does ("Drive", "Fire"), fed by its bindings. Game code reads
// its value as a float or a 2D vector and hears its performed notification:
//   PassThrough - every change of value, including the return to 0 on release;
//   Button      - once per press (the value reaching 0.5 from below);
//   Value       - every change while actuated (not the return to 0).
// When several bindings are actuated the strongest one gives the value. A disabled action reads 0
// and notifies nothing.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/bound_control.h"
#include "engine/input/input_processor.h"

namespace engine {

class InputActionMap;
class InputSystem;

class InputAction {
 public:
  enum class Type { kValue, kButton, kPassThrough };
  using Callback = std::function<void(const InputAction&)>;
  static constexpr float kPressPoint = 0.5f;

  InputAction(InputActionMap& map, std::string name, std::string id, Type type, std::string expectedControlType,
              std::vector<InputProcessor> processors);
  InputAction(const InputAction&) = delete;
  InputAction& operator=(const InputAction&) = delete;

  const std::string& name() const { return name_; }
  const std::string& id() const { return id_; }
  Type type() const { return type_; }
  const std::string& expectedControlType() const { return expectedControlType_; }
  InputActionMap& map() const { return map_; }

  void Enable();
  /// Drops the value to 0 at once, without a notification: a disabled action has no say.
  void Disable();
  bool enabled() const { return enabled_; }

  /// A vector action reads its x here.
  float ReadFloat() const { return value_.x; }
  glm::vec2 ReadVector() const { return value_; }
  /// True in the frame the action was performed.
  bool WasPerformedThisFrame() const { return performedThisFrame_; }

  /// Returns a handle for RemovePerformed. Callbacks run in the input step of the frame.
  int AddPerformed(Callback callback);
  void RemovePerformed(int handle);

  void AddControl(BoundControl control) { controls_.push_back(std::move(control)); }
  std::size_t controlCount() const { return controls_.size(); }
  const std::vector<BoundControl>& controls() const { return controls_; }
  /// The frame's update from the devices; true when a performed notification is due.
  bool Update(const InputSystem& input);
  void NotifyPerformed();

 private:
  InputActionMap& map_;
  std::string name_;
  std::string id_;
  Type type_;
  std::string expectedControlType_;
  std::vector<InputProcessor> processors_;
  std::vector<BoundControl> controls_;
  std::vector<std::pair<int, Callback>> performed_;
  int nextHandle_ = 1;
  bool enabled_ = false;
  bool pressed_ = false;
  bool performedThisFrame_ = false;
  glm::vec2 value_{0.0f};
};

}  // namespace engine
