// Behaviour: a component with an enabled flag and the callbacks the frame loop calls. Game
// classes derive from it and override what they need; routines are started on it and die with it.
// A behaviour that does not override FixedUpdate, Update or LateUpdate leaves that loop after its
// first call, so a level of thousands of props and zombies pays only for what does step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace engine {

class Collider;
struct Collision;

class Behaviour : public Component {
 public:
  /// The behaviour `component` is, or null.
  static Behaviour* Of(Component* component) {
    return component != nullptr && component->isBehaviour_ ? static_cast<Behaviour*>(component) : nullptr;
  }

  bool enabled() const { return enabled_; }
  /// Runs OnEnable / OnDisable synchronously when the object is active in the hierarchy.
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

  /// Runs the routine synchronously up to its first wait; it then belongs to this behaviour.
  RoutineHandle StartRoutine(Routine routine);
  /// Resumes a stopped routine from the point where it stopped.
  void StartRoutine(RoutineHandle handle);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  /// Content this behaviour needs did not load (`what` names the file and the fault): its scene
  /// does not start with it (SceneManager::ReportBrokenContent). The object's name is added.
  void ReportBrokenContent(const std::string& what);

  // Contact callbacks, called by the physics after each step.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}

 protected:
  Behaviour() { isBehaviour_ = true; }
  // A copy starts its own life: not awake, not started, with the original's enabled flag.
  Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_), withoutStep_(other.withoutStep_) {
    isBehaviour_ = true;
  }

  /// Once, when the object is first active in the hierarchy.
  virtual void Awake() {}
  virtual void OnEnable() {}
  /// Once, before the first FixedUpdate or Update.
  virtual void Start() {}
  // Not overridden, each marks the behaviour as one the loop need not call again.
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  /// When it is freed, if it was ever awake.
  virtual void OnDestroy() {}

 private:
  friend class Lifecycle;
  friend class RoutineScheduler;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyed_ = false;      // OnDestroy ran
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not: it is in the update lists
  std::uint8_t withoutStep_ = 0;  // bit per Lifecycle::Step whose callback it does not override
  std::int32_t stepIndex_[3] = {-1, -1, -1};  // its place in each of Lifecycle's step lists
  std::int32_t startIndex_ = -1;  // its place in the list waiting for Start, or -1
  bool startInStarting_ = false;  // that list is the one being started now
  std::vector<std::uint32_t> routines_;
};

}  // namespace engine
