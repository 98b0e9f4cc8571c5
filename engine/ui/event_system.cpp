#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"

namespace engine {
namespace {

struct HitResult {
  Graphic* graphic = nullptr;
  const Canvas* canvas = nullptr;
};

// Depth first like drawing, keeping the last hit: what is drawn last is on top.
void Search(GameObject& object, const UiRect& parent, const glm::vec2& point, HitResult& hit, const Canvas& canvas) {
  if (!object.activeInHierarchy()) return;
  UiRect rect = parent;
  if (const RectTransform* rt = object.GetComponent<RectTransform>(); rt != nullptr && object.GetComponent<Canvas>() == nullptr)
    rect = rt->RectIn(parent);
  for (Graphic* g : object.GetComponents<Graphic>()) {
    if (g->enabled() && g->raycastTarget && rect.Contains(point)) hit = {g, &canvas};
  }
  for (std::size_t i = 0; i < object.transform().childCount(); ++i)
    Search(object.transform().GetChild(i)->gameObject(), rect, point, hit, canvas);
}

glm::vec2 ToCanvas(const Canvas& canvas, const glm::vec2& screen) {
  const glm::vec2 size = Canvas::screenSize();
  return glm::vec2(screen.x, size.y - screen.y) / canvas.ScaleFor(size);
}

PointerHandler* HandlerFor(Graphic* graphic, Component*& owner) {
  for (Transform* t = &graphic->transform(); t != nullptr; t = t->parent()) {
    for (std::size_t i = 0; i < t->gameObject().componentCount(); ++i) {
      Component* c = t->gameObject().GetComponentAt(i);
      if (auto* h = dynamic_cast<PointerHandler*>(c)) {
        if (auto* b = dynamic_cast<Behaviour*>(c); b != nullptr && !b->enabled()) continue;
        owner = c;
        return h;
      }
    }
  }
  return nullptr;
}

}  // namespace

Graphic* EventSystem::Hit(const glm::vec2& screen) {
  std::vector<Canvas*> canvases = Canvas::All();
  // Highest sorting order first: the first canvas with a hit wins.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas& canvas = **it;
    HitResult hit;
    Search(canvas.gameObject(), canvas.RectFor(Canvas::screenSize()), ToCanvas(canvas, screen), hit, canvas);
    if (hit.graphic != nullptr) return hit.graphic;
  }
  return nullptr;
}

void EventSystem::PointerDown(int pointerId, const glm::vec2& screen) {
  Graphic* target = Hit(screen);
  if (target == nullptr) return;
  Component* owner = nullptr;
  PointerHandler* handler = HandlerFor(target, owner);
  presses_[pointerId] = {Ref<Component>(owner), Ref<Graphic>(target)};
  if (handler != nullptr) {
    const Canvas* canvas = target->GetComponentInParent<Canvas>();
    handler->OnPointerDown({pointerId, canvas != nullptr ? ToCanvas(*canvas, screen) : screen});
  }
}

void EventSystem::PointerMove(int pointerId, const glm::vec2& screen) {
  const auto it = presses_.find(pointerId);
  if (it == presses_.end()) return;
  Component* owner = it->second.handler.get();
  if (auto* handler = dynamic_cast<PointerHandler*>(owner)) {
    const Canvas* canvas = owner->GetComponentInParent<Canvas>();
    handler->OnPointerDrag({pointerId, canvas != nullptr ? ToCanvas(*canvas, screen) : screen});
  }
}

void EventSystem::PointerUp(int pointerId, const glm::vec2& screen) {
  const auto it = presses_.find(pointerId);
  if (it == presses_.end()) return;
  const Press press = it->second;
  presses_.erase(it);
  Component* owner = press.handler.get();
  auto* handler = dynamic_cast<PointerHandler*>(owner);
  if (handler == nullptr) return;
  const Canvas* canvas = owner->GetComponentInParent<Canvas>();
  const PointerEvent event{pointerId, canvas != nullptr ? ToCanvas(*canvas, screen) : screen};
  handler->OnPointerUp(event);
  // A click needs the release over the same handler the press began on.
  if (Graphic* now = Hit(screen)) {
    Component* nowOwner = nullptr;
    if (HandlerFor(now, nowOwner) == handler && press.handler.get() != nullptr) handler->OnPointerClick(event);
  }
}

}  // namespace engine
