/*
 * Passes a behaviour's enabling to the lifecycle and its routines to the scheduler, both reached
 * through the one Runtime; the base step callbacks record that a class has no step of its own.
 */
#include "engine/core/behaviour.h"

#include "engine/core/runtime.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
  // Setting the same value again does nothing, so the lifecycle sees real changes only.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!attached()) return;  // being loaded or cloned: its object decides when callbacks run
  if (Runtime* runtime = Runtime::Get()) runtime->lifecycle().RefreshBehaviour(*this);
}

// An override that calls this base version sets the bit too, and so counts as having no fixed
// step.
void Behaviour::FixedUpdate() { withoutStep_ |= 1u << Lifecycle::kFixedStep; }
void Behaviour::Update() { withoutStep_ |= 1u << Lifecycle::kUpdateStep; }
void Behaviour::LateUpdate() { withoutStep_ |= 1u << Lifecycle::kLateStep; }

void Behaviour::ReportBrokenContent(const std::string& what) {
  Runtime::Get()->scenes().ReportBrokenContent("'" + name() + "': " + what);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) { return Runtime::Get()->routines().Start(*this, std::move(routine)); }

void Behaviour::StartRoutine(RoutineHandle handle) { Runtime::Get()->routines().Restart(handle); }

void Behaviour::StopRoutine(RoutineHandle handle) { Runtime::Get()->routines().Stop(handle); }

void Behaviour::StopAllRoutines() { Runtime::Get()->routines().StopAll(*this); }

}  // namespace engine
