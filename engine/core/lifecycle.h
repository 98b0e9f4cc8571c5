// Lifecycle: runs the behaviour callbacks in the engine's order. It keeps a list per step
// (FixedUpdate, Update, LateUpdate) of the enabled behaviours that take it, in the order they were
// enabled, walks activation changes through a hierarchy, and starts behaviours before their first
// step. Engine-internal; game code sees only the callbacks.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;
class GameObject;
class RoutineScheduler;

class Lifecycle {
 public:
  enum Step : std::uint8_t { kFixedStep = 0, kUpdateStep = 1, kLateStep = 2 };
  static constexpr int kSteps = 3;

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
  /// Closes the gaps that disabled behaviours left in the step lists; between frames only.
  void Compact();
  /// Behaviours the step still calls (enabled, and overriding it as far as is known yet).
  std::size_t stepCount(Step step) const { return lists_[step].items.size() - lists_[step].holes; }

  /// Which group of a benchmark's a behaviour's time belongs to (its animation, the game's code).
  using ProfileGroupOf = std::size_t (*)(const Behaviour&);
  /// The time of one group's calls on the machine's clock, each call's reading of the clock in it.
  struct GroupTime {
    double ms = 0.0;
    std::int64_t calls = 0;
  };
  /// For benchmarks that split a frame's behaviour time: while set, each FixedUpdate, Update and
  /// LateUpdate call is timed and added to `groups[groupOf(behaviour)]`; a group at or past
  /// `count` is not timed. Null stops it. The game never sets one.
  void ProfileByGroup(ProfileGroupOf groupOf, GroupTime* groups, std::size_t count);

 private:
  static void MarkActive(GameObject& go, bool active);
  void Enable(Behaviour& b);
  void Disable(Behaviour& b);
  template <class F> void ForEachLive(Step step, F&& f);
  void Leave(Behaviour& b, Step step);
  template <class F> void Call(Behaviour& b, const char* callback, F&& f);

  struct StepList {
    std::vector<Behaviour*> items;
    std::size_t holes = 0;
  };
  RoutineScheduler& routines_;
  StepList lists_[kSteps];
  std::vector<Behaviour*> pendingStart_;
  std::vector<Behaviour*> starting_;
  ProfileGroupOf groupOf_ = nullptr;
  GroupTime* groups_ = nullptr;
  std::size_t groupCount_ = 0;
};

}  // namespace engine
