// PointerHandler: what an interface element implements to receive pointers (the mouse, or one
// finger of several) from the event system: down on it, moves while held, up, and a click when a
// press ends on the element it began on.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

struct PointerEvent {
  int pointerId = 0;     ///< 0 for the mouse, else a touch's id
  glm::vec2 position{};  ///< canvas units of the element's canvas
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerDrag(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
};

}  // namespace engine
