// EventSystem: turns pointers into interface events. A press goes to the top-most raycast target
// under it (the highest canvas, then the element drawn last), or to the nearest handler above that
// target in the hierarchy; moves while held go to the same handler, and the release ends it, with
// a click when it ends over the element it began on. Several pointers at once (touches) are
// tracked separately. Disabled canvases, inactive objects and disabled graphics are never hit.
//
// It also keeps the focus that a controller's d-pad moves: one element of the screen at a time (a
// button, toggle or slider: whatever is Focusable), shown highlighted, which Submit works as a
// tap would. Only elements a pointer could work now take the focus (active, interactable, a
// button with something listening to its click, and not covered by a panel on top), so the focus
// never wanders behind an open panel or onto an on-screen pedal.
// The program makes one for its run (EventSystem::Get(); tests make their own).
#pragma once

#include <glm/vec2.hpp>

#include <map>

#include "engine/core/ref.h"
#include "engine/core/service.h"

namespace engine {

class Button;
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

  /// Moves the focus to the nearest element in `direction` (y up; only its main axis counts); a
  /// focused slider takes a push along itself as a step of its value instead. With no focus yet,
  /// or one that can no longer be worked, the first element in reading order (top left) takes it
  /// whatever the direction. Returns the focused element, or null when none can.
  Component* MoveFocus(const glm::vec2& direction);
  /// Works the focused element as a tap on it would (a button pressed, a toggle flipped); false
  /// when nothing that can be worked has the focus.
  bool SubmitFocus();
  /// The focused element while it can still be worked, else null.
  Component* focused() const;
  /// Whether a tap could press `button` now: shown, enabled, interactable, listened to and the
  /// top-most thing under its centre (not under a panel or a loading screen).
  static bool CanPressNow(const Button& button);
  void ClearFocus();
  ~EventSystem();

 private:
  struct Press {
    Ref<Component> handler;
    Ref<Graphic> target;
  };
  void SetFocus(Component* target);
  std::map<int, Press> presses_;
  Ref<Component> focus_;
  Scope installed_{*this};
};

}  // namespace engine
