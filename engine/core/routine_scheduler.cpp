/*
 * Keeps started routines in a table of reusable slots and resumes them as their waits come due.
 * `Run` resumes a coroutine, whose next co_await writes the wait into its slot before control
 * returns; `Schedule` then queues the slot for the physics step or the frame. `Process` walks a
 * queue and runs what is due. A slot's generation exposes outdated handles, its token outdated
 * queue entries.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <cassert>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

// Slot 0 is a placeholder, so that index 0 can mean "no routine".
RoutineScheduler::RoutineScheduler(const TimeState& time) : time_(time), slots_(1) {}

RoutineScheduler::~RoutineScheduler() {
  for (std::uint32_t i = 1; i < slots_.size(); ++i)
    if (slots_[i].handle) slots_[i].handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
  if (!owner.gameObject().activeInHierarchy() || owner.destroyPending()) {
    Log::Warn("'{}': a routine cannot start while its object is inactive or being destroyed", owner.name());
    return {};
  }
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.handle = routine.Release();
  // Must be set before `Run`: the awaiters find their slot through the promise.
  slot.handle.promise().slot = index;
  slot.owner = &owner;
  slot.stopped = false;
  slot.wait = WaitKind::None;
  owner.routines_.push_back(index);
  // Built before `Run`, which may free the slot or move the table. If the routine ends without
  // waiting, generation 1 becomes 2 and this handle already reads as ended.
  RoutineHandle handle{index, slot.generation};
  Run(index);
  return handle;
}

RoutineScheduler::Slot* RoutineScheduler::Find(RoutineHandle handle) {
  if (handle.index == 0 || handle.index >= slots_.size()) return nullptr;
  Slot& slot = slots_[handle.index];
  return slot.generation == handle.generation && slot.handle ? &slot : nullptr;
}

const RoutineScheduler::Slot* RoutineScheduler::Find(RoutineHandle handle) const {
  return const_cast<RoutineScheduler*>(this)->Find(handle);
}

void RoutineScheduler::Run(std::uint32_t index) {
  slots_[index].running = true;
  slots_[index].wait = WaitKind::None;
  // The handle is copied out: resuming may start other routines and grow the slot table.
  Routine::Handle h = slots_[index].handle;
  h.resume();
  Slot& slot = slots_[index];
  slot.running = false;
  if (h.done()) {
    // Destroying the coroutine is allowed here because it is suspended at its final point.
    Free(index);
  } else if (!slot.stopped) {
    // A routine that stopped itself while running is not queued; it stays suspended until
    // `Restart`.
    Schedule(index);
  }
}

void RoutineScheduler::Schedule(std::uint32_t index) {
  Slot& slot = slots_[index];
  switch (slot.wait) {
    case WaitKind::FixedStep: fixedWaits_.push_back({index, slot.token}); break;
    case WaitKind::Seconds:
    case WaitKind::NextFrame:
    case WaitKind::Predicate: frameWaits_.push_back({index, slot.token}); break;
    case WaitKind::None: break;  // suspended without a known wait: nothing can resume it
  }
}

void RoutineScheduler::Free(std::uint32_t index) {
  Slot& slot = slots_[index];
  if (slot.handle) slot.handle.destroy();
  if (slot.owner != nullptr) {
    auto& list = slot.owner->routines_;
    list.erase(std::remove(list.begin(), list.end(), index), list.end());
  }
  // Both counters outlive the reset, so neither a handle nor a queue entry of the old routine can
  // match the next one in this slot.
  Slot fresh;
  fresh.generation = slot.generation + 1;
  fresh.token = slot.token + 1;
  slot = fresh;
  free_.push_back(index);
}

// Resumes at once, without serving the rest of an interrupted wait: a routine stopped one second
// into a three-second wait goes straight on.
void RoutineScheduler::Restart(RoutineHandle handle) {
  Slot* slot = Find(handle);
  if (slot == nullptr || !slot->stopped || slot->running) return;
  if (!slot->owner->gameObject().activeInHierarchy() || slot->owner->destroyPending()) {
    Log::Warn("'{}': a routine cannot resume while its object is inactive", slot->owner->name());
    return;
  }
  slot->stopped = false;
  ++slot->token;
  Run(handle.index);
}

// Keeps the coroutine and its slot; the new token makes `Process` drop the entry already queued.
void RoutineScheduler::Stop(RoutineHandle handle) {
  if (Slot* slot = Find(handle)) {
    slot->stopped = true;
    ++slot->token;
  }
}

void RoutineScheduler::StopAll(Behaviour& owner) {
  for (std::uint32_t index : owner.routines_) {
    slots_[index].stopped = true;
    ++slots_[index].token;
  }
}

void RoutineScheduler::DestroyAll(Behaviour& owner) {
  std::vector<std::uint32_t> list;
  // Emptying the owner's list and clearing `owner` keeps `Free` from erasing in the list being
  // walked.
  list.swap(owner.routines_);
  for (std::uint32_t index : list) {
    slots_[index].owner = nullptr;
    assert(!slots_[index].running && "a routine cannot free itself while it runs");
    Free(index);
  }
}

// True also while the routine is suspended in a wait, unlike the slot's `running` flag.
bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  const Slot* slot = Find(handle);
  return slot != nullptr && !slot->stopped;
}

bool RoutineScheduler::IsStopped(RoutineHandle handle) const {
  const Slot* slot = Find(handle);
  return slot != nullptr && slot->stopped;
}

bool RoutineScheduler::IsEnded(RoutineHandle handle) const { return Find(handle) == nullptr; }

void RoutineScheduler::WaitSeconds(std::uint32_t index, float seconds) {
  Slot& slot = slots_[index];
  slot.wait = WaitKind::Seconds;
  slot.stamp = time_.frameCount;
  // Begun at time 10.0 with 0.5 seconds, the wait ends in the first frame whose time reaches 10.5.
  // Zero seconds still costs a frame, because of the stamp.
  slot.wakeTime = time_.time + double(seconds);
}

void RoutineScheduler::WaitFixedStep(std::uint32_t index) {
  Slot& slot = slots_[index];
  slot.wait = WaitKind::FixedStep;
  // The count rises before `AfterFixedStep`: a wait begun in FixedUpdate at count 7 ends after
  // that same step, at 8, while one begun by a routine resumed there waits for 9.
  slot.stamp = time_.fixedStepCount;
}

void RoutineScheduler::WaitNextFrame(std::uint32_t index) {
  Slot& slot = slots_[index];
  slot.wait = WaitKind::NextFrame;
  slot.stamp = time_.frameCount;
}

void RoutineScheduler::WaitPredicate(std::uint32_t index, bool (*test)(void*), void* context) {
  Slot& slot = slots_[index];
  slot.wait = WaitKind::Predicate;
  slot.stamp = time_.frameCount;
  slot.test = test;
  // Points into the awaiter inside the suspended coroutine, so it is valid only until that
  // coroutine resumes or is destroyed.
  slot.context = context;
}

bool RoutineScheduler::Due(const Slot& slot) const {
  switch (slot.wait) {
    case WaitKind::FixedStep: return time_.fixedStepCount > slot.stamp;
    case WaitKind::NextFrame: return time_.frameCount > slot.stamp;
    case WaitKind::Seconds: return time_.frameCount > slot.stamp && time_.time >= slot.wakeTime;
    // The frame check comes first, so the predicate is not called in the frame the wait began.
    case WaitKind::Predicate: return time_.frameCount > slot.stamp && slot.test(slot.context);
    case WaitKind::None: return false;
  }
  return false;
}

void RoutineScheduler::Process(std::vector<Entry>& list) {
  // Work on a copy: routines resumed here add their next waits to `list` as they go.
  scratch_.clear();
  scratch_.swap(list);
  for (std::size_t i = 0; i < scratch_.size(); ++i) {
    Entry e = scratch_[i];
    Slot& slot = slots_[e.slot];
    if (slot.token != e.token || slot.stopped || !slot.handle) continue;  // stopped or ended since
    if (Due(slot)) {
      Run(e.slot);
    } else {
      // Goes back with its token unchanged, so a later `Stop` still voids it.
      list.push_back(e);
    }
  }
  scratch_.clear();
}

// Runs after each physics step, so a frame with three steps can resume the same routine three
// times.
void RoutineScheduler::AfterFixedStep() { Process(fixedWaits_); }

// Runs between Update and LateUpdate, so LateUpdate sees what the routines changed this frame.
void RoutineScheduler::AfterUpdate() { Process(frameWaits_); }

}  // namespace engine
