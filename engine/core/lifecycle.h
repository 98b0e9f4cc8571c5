// Lifecycle: runs the behaviour callbacks in the engine's order. It keeps the list of behaviours
// that receive updates, walks activation changes through a hierarchy, and starts behaviours
// before their first step. Engine-internal; game code sees only the callbacks.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;
class GameObject;
class RoutineScheduler;

class Lifecycle {
 public:
  explicit Lifecycle(RoutineScheduler& routines) : routines_(routines) {}

  /// Recomputes "active in hierarchy" for `root` and its descendants and runs the callbacks of
  /// every behaviour whose state changed, in hierarchy order: Awake (first time) and OnEnable
  /// for what became active, OnDisable (and stopped routines) for what became inactive.
  void RefreshActive(GameObject& root);
  /// A behaviour was attached to an object, or its enabled flag changed.
  void RefreshBehaviour(Behaviour& behaviour);
  /// OnDisable (if enabled) and OnDestroy (if ever awake) of a behaviour about to be freed.
  void Teardown(Behaviour& behaviour);
  /// Drops every trace of a behaviour (update list, start list, routines) without callbacks.
  void Forget(Behaviour& behaviour);

  void FlushStarts();
  void FixedUpdateAll();
  void UpdateAll();
  void LateUpdateAll();
  /// Closes the gaps that disabled behaviours left in the update list; between frames only.
  void Compact();
  std::size_t updateCount() const { return live_.size() - holes_; }

 private:
  static void MarkActive(GameObject& go, bool active);
  void Enable(Behaviour& b);
  void Disable(Behaviour& b);
  template <class F> void ForEachLive(F&& f);

  RoutineScheduler& routines_;
  std::vector<Behaviour*> live_;
  std::size_t holes_ = 0;
  std::vector<Behaviour*> pendingStart_;
  std::vector<Behaviour*> starting_;
};

}  // namespace engine
