// EventSystem: turns pointers into interface events. A press goes to the top-most raycast target
// under it (the highest canvas, then the element drawn last), or to the nearest handler above that
// target in the hierarchy; moves while held go to the same handler, and the release ends it, with
// a click when it ends over the element it began on. Several pointers at once (touches) are
// tracked separately. Disabled canvases, inactive objects and disabled graphics are never hit.
// The program makes one for its run (EventSystem::Get(); tests make their own).
#pragma once

#include <glm/vec2.hpp>

#include <map>

#include "engine/core/ref.h"
#include "engine/core/service.h"

namespace engine {

class Component;
class Graphic;

class EventSystem : public Service<EventSystem> {
 public:
  /// Screen pixels, y down from the top-left corner as windows report them.
  void PointerDown(int pointerId, const glm::vec2& screen);
  void PointerMove(int pointerId, const glm::vec2& screen);
  void PointerUp(int pointerId, const glm::vec2& screen);

  /// The graphic a pointer at `screen` would hit, or null.
  static Graphic* Hit(const glm::vec2& screen);
  /// True while the pointer is held over an interface element, so the game can ignore it.
  bool IsPointerOverInterface(int pointerId) const { return presses_.count(pointerId) != 0; }

 private:
  struct Press {
    Ref<Component> handler;
    Ref<Graphic> target;
  };
  std::map<int, Press> presses_;
  Scope installed_{*this};
};

}  // namespace engine
