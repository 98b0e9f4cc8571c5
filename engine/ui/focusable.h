// Focusable: what an interface element implements so that a controller's d-pad can put the focus
// on it and work it without a pointer: a button is pressed by A, a toggle flipped, and a slider
// stepped by the d-pad's left and right while up and down move the focus on. The event system
// says when it has the focus; the element shows it (tinted with its focused colour).
#pragma once

#include <glm/vec2.hpp>

namespace engine {

class Focusable {
 public:
  virtual ~Focusable() = default;
  /// Whether it can be worked now (enabled and interactable, and for a button: someone listens
  /// to its click); the event system also asks that nothing covers it.
  virtual bool AcceptsFocus() const = 0;
  /// False for an element the controller works with a button of its own: the d-pad passes it by,
  /// though it still counts as pressable.
  virtual bool Navigable() const { return true; }
  /// Set by the event system as the focus comes and goes.
  virtual void SetFocused(bool focused) = 0;
  /// A pressed while it has the focus, as a tap on it would; it may close its panel or destroy
  /// itself, so nothing of it is used after the call.
  virtual void Submit() = 0;
  /// A d-pad push (y up) while it has the focus: true when the element used it (a slider stepping
  /// along its own axis), so the focus stays; false lets the focus move that way.
  virtual bool Step(const glm::vec2& /*direction*/) { return false; }
};

}  // namespace engine
