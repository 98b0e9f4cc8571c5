#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focusable.h"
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

glm::vec2 ToScreen(const Canvas& canvas, const glm::vec2& point) {
  const glm::vec2 size = Canvas::screenSize();
  const glm::vec2 scaled = point * canvas.ScaleFor(size);
  return {scaled.x, size.y - scaled.y};
}

struct FocusTarget {
  Component* component = nullptr;
  Focusable* focusable = nullptr;
  glm::vec2 center{0.0f};  // screen pixels, y down
};

// An element a pointer could work now: it accepts the focus, and it is the top-most thing under
// its centre (nothing covers it).
bool Reachable(Component& component, const glm::vec2& screen) {
  Graphic* top = EventSystem::Hit(screen);
  if (top == nullptr) return false;
  Component* owner = nullptr;
  HandlerFor(top, owner);
  return owner == &component;
}

void Collect(GameObject& object, const UiRect& parent, const Canvas& canvas, std::vector<FocusTarget>& out) {
  if (!object.activeInHierarchy()) return;
  UiRect rect = parent;
  if (const RectTransform* rt = object.GetComponent<RectTransform>(); rt != nullptr && object.GetComponent<Canvas>() == nullptr)
    rect = rt->RectIn(parent);
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    Component* c = object.GetComponentAt(i);
    auto* focusable = dynamic_cast<Focusable*>(c);
    if (focusable == nullptr || !focusable->AcceptsFocus()) continue;
    const glm::vec2 screen = ToScreen(canvas, rect.center());
    if (Reachable(*c, screen)) out.push_back({c, focusable, screen});
    break;  // one element per object, as a pointer reaches only the first handler
  }
  for (std::size_t i = 0; i < object.transform().childCount(); ++i)
    Collect(object.transform().GetChild(i)->gameObject(), rect, canvas, out);
}

std::vector<FocusTarget> FocusTargets() {
  std::vector<FocusTarget> out;
  for (Canvas* canvas : Canvas::All())
    Collect(canvas->gameObject(), canvas->RectFor(Canvas::screenSize()), *canvas, out);
  return out;
}

}  // namespace

EventSystem::~EventSystem() { ClearFocus(); }

Component* EventSystem::focused() const {
  Component* current = focus_.get();
  if (current == nullptr) return nullptr;
  for (const FocusTarget& f : FocusTargets())
    if (f.component == current) return current;
  return nullptr;
}

bool EventSystem::CanPressNow(const Button& button) {
  for (const FocusTarget& f : FocusTargets())
    if (f.component == &button) return true;
  return false;
}

void EventSystem::SetFocus(Component* target) {
  Component* previous = focus_.get();
  if (previous == target) return;
  if (auto* f = dynamic_cast<Focusable*>(previous)) f->SetFocused(false);
  focus_ = Ref<Component>(target);
  if (auto* f = dynamic_cast<Focusable*>(target)) f->SetFocused(true);
}

void EventSystem::ClearFocus() { SetFocus(nullptr); }

Component* EventSystem::MoveFocus(const glm::vec2& direction) {
  std::vector<FocusTarget> targets = FocusTargets();
  targets.erase(std::remove_if(targets.begin(), targets.end(), [](const FocusTarget& f) { return !f.focusable->Navigable(); }),
                targets.end());
  Component* current = focus_.get();
  const auto here = std::find_if(targets.begin(), targets.end(), [&](const FocusTarget& f) { return f.component == current; });
  if (targets.empty()) {
    SetFocus(nullptr);
    return nullptr;
  }
  if (here == targets.end()) {
    // Reading order: the highest row first, then from the left; rows are a few pixels tall so
    // that elements set side by side with a slight offset still count as one row.
    const auto first = std::min_element(targets.begin(), targets.end(), [](const FocusTarget& a, const FocusTarget& b) {
      const float rowA = std::round(a.center.y / 8.0f), rowB = std::round(b.center.y / 8.0f);
      return rowA != rowB ? rowA < rowB : a.center.x < b.center.x;
    });
    SetFocus(first->component);
    return first->component;
  }
  if (direction == glm::vec2(0.0f)) return current;
  // A slider takes the pushes along itself.
  if (here->focusable->Step(direction)) return current;
  // The d-pad gives one of four directions; its main axis is the one that counts.
  glm::vec2 step(0.0f);
  if (std::abs(direction.x) >= std::abs(direction.y)) step.x = direction.x > 0.0f ? 1.0f : -1.0f;
  else step.y = direction.y > 0.0f ? -1.0f : 1.0f;  // screen y grows downwards
  const FocusTarget* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const FocusTarget& f : targets) {
    if (f.component == current) continue;
    const glm::vec2 d = f.center - here->center;
    const float along = glm::dot(d, step);
    if (along <= 1.0f) continue;
    const float across = std::abs(step.x != 0.0f ? d.y : d.x);
    // Within 60 degrees either side of the direction, the nearest wins, sideways distance
    // counting double so that the element straight ahead beats a closer one off to the side.
    if (across > along * 1.75f) continue;
    const float score = along + 2.0f * across;
    if (score < bestScore) {
      bestScore = score;
      best = &f;
    }
  }
  if (best != nullptr) SetFocus(best->component);
  return focus_.get();
}

bool EventSystem::SubmitFocus() {
  Component* target = focused();
  auto* focusable = dynamic_cast<Focusable*>(target);
  if (focusable == nullptr) return false;
  focusable->Submit();
  return true;
}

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
