#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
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

glm::vec2 ToScreen(const Canvas& canvas, const glm::vec2& point) {
  const glm::vec2 size = Canvas::screenSize();
  const glm::vec2 scaled = point * canvas.ScaleFor(size);
  return {scaled.x, size.y - scaled.y};
}

struct Focusable {
  Button* button = nullptr;
  glm::vec2 center{0.0f};  // screen pixels, y down
};

// A button a pointer could press now: enabled, interactable, with a click someone listens to (a
// pedal only holds a control while pressed), and the top-most thing under its centre.
bool Pressable(Button& button, const glm::vec2& screen) {
  if (!button.enabled() || !button.interactable()) return false;
  if (button.onClick.persistentCalls().empty() && button.onClick.listenerCount() == 0) return false;
  Graphic* top = EventSystem::Hit(screen);
  if (top == nullptr) return false;
  Component* owner = nullptr;
  HandlerFor(top, owner);
  return owner == &button;
}

void Collect(GameObject& object, const UiRect& parent, const Canvas& canvas, std::vector<Focusable>& out) {
  if (!object.activeInHierarchy()) return;
  UiRect rect = parent;
  if (const RectTransform* rt = object.GetComponent<RectTransform>(); rt != nullptr && object.GetComponent<Canvas>() == nullptr)
    rect = rt->RectIn(parent);
  if (Button* button = object.GetComponent<Button>()) {
    const glm::vec2 screen = ToScreen(canvas, rect.center());
    if (Pressable(*button, screen)) out.push_back({button, screen});
  }
  for (std::size_t i = 0; i < object.transform().childCount(); ++i)
    Collect(object.transform().GetChild(i)->gameObject(), rect, canvas, out);
}

std::vector<Focusable> FocusableButtons() {
  std::vector<Focusable> out;
  for (Canvas* canvas : Canvas::All())
    Collect(canvas->gameObject(), canvas->RectFor(Canvas::screenSize()), *canvas, out);
  return out;
}

}  // namespace

EventSystem::~EventSystem() { ClearFocus(); }

Button* EventSystem::focused() const {
  auto* button = dynamic_cast<Button*>(focus_.get());
  if (button == nullptr) return nullptr;
  for (const Focusable& f : FocusableButtons())
    if (f.button == button) return button;
  return nullptr;
}

bool EventSystem::CanPressNow(const Button& button) {
  for (const Focusable& f : FocusableButtons())
    if (f.button == &button) return true;
  return false;
}

void EventSystem::SetFocus(Button* button) {
  auto* previous = dynamic_cast<Button*>(focus_.get());
  if (previous == button) return;
  if (previous != nullptr) previous->SetFocused(false);
  focus_ = Ref<Component>(button);
  if (button != nullptr) button->SetFocused(true);
}

void EventSystem::ClearFocus() { SetFocus(nullptr); }

Button* EventSystem::MoveFocus(const glm::vec2& direction) {
  const std::vector<Focusable> buttons = FocusableButtons();
  auto* current = dynamic_cast<Button*>(focus_.get());
  const auto here = std::find_if(buttons.begin(), buttons.end(), [&](const Focusable& f) { return f.button == current; });
  if (buttons.empty()) {
    SetFocus(nullptr);
    return nullptr;
  }
  if (here == buttons.end()) {
    // Reading order: the highest row first, then from the left; rows are a few pixels tall so
    // that buttons set side by side with a slight offset still count as one row.
    const auto first = std::min_element(buttons.begin(), buttons.end(), [](const Focusable& a, const Focusable& b) {
      const float rowA = std::round(a.center.y / 8.0f), rowB = std::round(b.center.y / 8.0f);
      return rowA != rowB ? rowA < rowB : a.center.x < b.center.x;
    });
    SetFocus(first->button);
    return first->button;
  }
  if (direction == glm::vec2(0.0f)) return current;
  // The d-pad gives one of four directions; its main axis is the one that counts.
  glm::vec2 step(0.0f);
  if (std::abs(direction.x) >= std::abs(direction.y)) step.x = direction.x > 0.0f ? 1.0f : -1.0f;
  else step.y = direction.y > 0.0f ? -1.0f : 1.0f;  // screen y grows downwards
  const Focusable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const Focusable& f : buttons) {
    if (f.button == current) continue;
    const glm::vec2 d = f.center - here->center;
    const float along = glm::dot(d, step);
    if (along <= 1.0f) continue;
    const float across = std::abs(step.x != 0.0f ? d.y : d.x);
    // Within 60 degrees either side of the direction, the nearest wins, sideways distance
    // counting double so that the button straight ahead beats a closer one off to the side.
    if (across > along * 1.75f) continue;
    const float score = along + 2.0f * across;
    if (score < bestScore) {
      bestScore = score;
      best = &f;
    }
  }
  if (best != nullptr) SetFocus(best->button);
  return dynamic_cast<Button*>(focus_.get());
}

bool EventSystem::SubmitFocus() {
  Button* button = focused();
  if (button == nullptr) return false;
  // Held by reference and looked up at each step: a step may close the panel, load a scene or
  // destroy the button, and the rest of the tap then goes nowhere.
  Ref<Component> keep(button);
  const PointerEvent event{-1, glm::vec2(0.0f)};
  button->OnPointerDown(event);
  if (keep.get() != nullptr) button->OnPointerUp(event);
  if (keep.get() != nullptr) button->OnPointerClick(event);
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
