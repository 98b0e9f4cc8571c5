#include "engine/core/lifecycle.h"

#include <chrono>
#include <exception>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

// Callbacks never throw into the frame loop: a throwing behaviour is logged and the loop goes on.
template <class F>
void Guarded(Behaviour& b, const char* callback, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error("'{}' {} threw: {}", b.name(), callback, e.what());
  } catch (...) {
    Log::Error("'{}' {} threw an unknown exception", b.name(), callback);
  }
}

bool ShouldBeActive(const GameObject& go) {
  if (!go.activeSelf()) return false;
  const Transform* parent = go.transform().parent();
  if (parent != nullptr) return parent->gameObject().activeInHierarchy();
  return go.scene() != nullptr && (go.scene()->isLoaded() || go.scene()->isEditing());
}

}  // namespace

// A level tool's open scene: the flags as in a run, no callback.
void Lifecycle::MarkActive(GameObject& go, bool active) {
  go.activeInHierarchy_ = active;
  for (std::size_t i = 0; i < go.transform().childCount(); ++i) {
    GameObject& child = go.transform().GetChild(i)->gameObject();
    MarkActive(child, active && child.activeSelf());
  }
}

void Lifecycle::RefreshActive(GameObject& root) {
  bool active = ShouldBeActive(root);
  // A subtree under an object whose state did not change did not change either.
  if (active == root.activeInHierarchy_) return;
  if (root.scene() != nullptr && root.scene()->isEditing()) {
    MarkActive(root, active);
    return;
  }
  root.activeInHierarchy_ = active;
  // Callbacks may add or remove components; walk by index and look again after each one.
  for (std::size_t i = 1; i < root.componentCount(); ++i) {
    auto* b = Behaviour::Of(root.GetComponentAt(i));
    if (b == nullptr) continue;
    if (!active) routines_.StopAll(*b);
    RefreshBehaviour(*b);
    if (root.activeInHierarchy_ != active) return;  // a callback flipped it again and walked it
  }
  // Children may have been moved by a callback: take the list as it stands now, child by child.
  for (std::size_t i = 0; i < root.transform().childCount(); ++i) {
    RefreshActive(root.transform().GetChild(i)->gameObject());
  }
}

void Lifecycle::RefreshBehaviour(Behaviour& b) {
  GameObject& go = b.gameObject();
  if (go.scene() != nullptr && go.scene()->isEditing()) return;  // a level tool's scene never wakes
  if (!go.activeInHierarchy()) {
    if (b.enabledCalled_) Disable(b);
    return;
  }
  if (!b.awoken_) {
    b.awoken_ = true;
    Guarded(b, "Awake", [&] { b.Awake(); });
    if (!go.activeInHierarchy()) return;
  }
  if (b.enabled_ && !b.enabledCalled_) {
    Enable(b);
  } else if (!b.enabled_ && b.enabledCalled_) {
    Disable(b);
  }
}

void Lifecycle::Enable(Behaviour& b) {
  b.enabledCalled_ = true;
  for (int s = 0; s < kSteps; ++s) {
    if (b.withoutStep_ & (1u << s)) continue;  // known not to take this step
    b.stepIndex_[s] = static_cast<std::int32_t>(lists_[s].items.size());
    lists_[s].items.push_back(&b);
  }
  // Once in the list however often it is enabled before its Start.
  if (!b.started_ && b.startIndex_ < 0) {
    b.startIndex_ = static_cast<std::int32_t>(pendingStart_.size());
    b.startInStarting_ = false;
    pendingStart_.push_back(&b);
  }
  Guarded(b, "OnEnable", [&] { b.OnEnable(); });
}

void Lifecycle::Leave(Behaviour& b, Step step) {
  std::int32_t& index = b.stepIndex_[step];
  if (index < 0) return;
  lists_[step].items[static_cast<std::size_t>(index)] = nullptr;
  ++lists_[step].holes;
  index = -1;
}

void Lifecycle::Disable(Behaviour& b) {
  b.enabledCalled_ = false;
  for (int s = 0; s < kSteps; ++s) Leave(b, Step(s));
  Guarded(b, "OnDisable", [&] { b.OnDisable(); });
}

void Lifecycle::Teardown(Behaviour& b) {
  if (b.enabledCalled_) Disable(b);
  if (b.awoken_ && !b.destroyed_) {
    b.destroyed_ = true;
    Guarded(b, "OnDestroy", [&] { b.OnDestroy(); });
  }
}

void Lifecycle::Forget(Behaviour& b) {
  if (b.enabledCalled_) {
    b.enabledCalled_ = false;
    for (int s = 0; s < kSteps; ++s) Leave(b, Step(s));
  }
  routines_.DestroyAll(b);
  // It may still wait in a start list; the freed pointer must never be started. Its place is
  // known, so a scene freed before its first frame does not search the list once per behaviour.
  if (b.startIndex_ >= 0) {
    (b.startInStarting_ ? starting_ : pendingStart_)[static_cast<std::size_t>(b.startIndex_)] = nullptr;
    b.startIndex_ = -1;
  }
}

void Lifecycle::FlushStarts() {
  while (!pendingStart_.empty()) {
    starting_.swap(pendingStart_);
    for (Behaviour* b : starting_)
      if (b != nullptr) b->startInStarting_ = true;
    for (std::size_t i = 0; i < starting_.size(); ++i) {
      Behaviour* b = starting_[i];
      if (b == nullptr) continue;
      b->startIndex_ = -1;
      if (b->started_ || !b->enabledCalled_) continue;
      b->started_ = true;
      Guarded(*b, "Start", [&] { b->Start(); });
    }
    starting_.clear();
  }
}

template <class F> void Lifecycle::ForEachLive(Step step, F&& f) {
  // Behaviours enabled during the pass wait for their Start; the list may grow meanwhile.
  std::vector<Behaviour*>& items = lists_[step].items;
  const std::size_t count = items.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = items[i];
    if (b == nullptr || !b->started_) continue;
    f(*b);
    // Still in its place (not disabled or freed by its own call) and found not to override it.
    if (items[i] == b && (b->withoutStep_ & (1u << step))) Leave(*b, step);
  }
}

void Lifecycle::ProfileByGroup(ProfileGroupOf groupOf, GroupTime* groups, std::size_t count) {
  const bool on = groupOf != nullptr && groups != nullptr;
  groupOf_ = on ? groupOf : nullptr;
  groups_ = on ? groups : nullptr;
  groupCount_ = on ? count : 0;
}

template <class F> void Lifecycle::Call(Behaviour& b, const char* callback, F&& f) {
  const std::size_t group = groupOf_ != nullptr ? groupOf_(b) : groupCount_;
  if (group >= groupCount_) {
    Guarded(b, callback, f);
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  Guarded(b, callback, f);
  GroupTime& time = groups_[group];
  time.ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  ++time.calls;
}

void Lifecycle::FixedUpdateAll() {
  ForEachLive(kFixedStep, [this](Behaviour& b) { Call(b, "FixedUpdate", [&] { b.FixedUpdate(); }); });
}

void Lifecycle::UpdateAll() {
  ForEachLive(kUpdateStep, [this](Behaviour& b) { Call(b, "Update", [&] { b.Update(); }); });
}

void Lifecycle::LateUpdateAll() {
  ForEachLive(kLateStep, [this](Behaviour& b) { Call(b, "LateUpdate", [&] { b.LateUpdate(); }); });
}

void Lifecycle::Compact() {
  for (int s = 0; s < kSteps; ++s) {
    StepList& list = lists_[s];
    if (list.holes == 0) continue;
    std::size_t out = 0;
    for (Behaviour* b : list.items) {
      if (b == nullptr) continue;
      b->stepIndex_[s] = static_cast<std::int32_t>(out);
      list.items[out++] = b;
    }
    list.items.resize(out);
    list.holes = 0;
  }
}

}  // namespace engine
