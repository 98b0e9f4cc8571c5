// RoutineScheduler: owns every started routine and resumes each when what it waits for has come:
// after a physics step, or after Update for frame, time and predicate waits. Resuming allocates
// nothing; the wait lists reuse their storage from frame to frame.
#pragma once

#include <coroutine>
#include <cstdint>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/service.h"

namespace engine {

class Behaviour;
struct TimeState;

class RoutineScheduler : public Service<RoutineScheduler> {
 public:
  explicit RoutineScheduler(const TimeState& time);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Takes the routine, runs it up to its first wait, and returns its handle (already ended when
  /// the routine did not wait at all). A behaviour that is inactive or dying starts nothing.
  RoutineHandle Start(Behaviour& owner, Routine routine);
  /// Resumes a stopped routine from where it stopped; nothing for a running or ended one.
  void Restart(RoutineHandle handle);
  void Stop(RoutineHandle handle);
  void StopAll(Behaviour& owner);
  /// Frees the routines of a behaviour that is being freed.
  void DestroyAll(Behaviour& owner);

  bool IsRunning(RoutineHandle handle) const;  // started, not stopped, not ended
  bool IsStopped(RoutineHandle handle) const;
  bool IsEnded(RoutineHandle handle) const;
  std::size_t liveCount() const { return slots_.size() - 1 - free_.size(); }

  void AfterFixedStep();
  void AfterUpdate();

  // Called by the awaiters, through the scheduler of the running frame loop.
  void WaitSeconds(std::uint32_t slot, float seconds);
  void WaitFixedStep(std::uint32_t slot);
  void WaitNextFrame(std::uint32_t slot);
  void WaitPredicate(std::uint32_t slot, bool (*test)(void*), void* context);

 private:
  enum class WaitKind : std::uint8_t { None, Seconds, FixedStep, NextFrame, Predicate };
  struct Slot {
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    std::uint32_t generation = 1;
    std::uint32_t token = 0;  // bumped on stop, so stale wait-list entries are dropped
    WaitKind wait = WaitKind::None;
    bool stopped = false;
    bool running = false;
    std::uint64_t stamp = 0;  // frame or step count when the wait began
    double wakeTime = 0.0;
    bool (*test)(void*) = nullptr;
    void* context = nullptr;
  };
  struct Entry {
    std::uint32_t slot;
    std::uint32_t token;
  };

  Slot* Find(RoutineHandle handle);
  const Slot* Find(RoutineHandle handle) const;
  void Run(std::uint32_t index);
  void Schedule(std::uint32_t index);
  void Free(std::uint32_t index);
  bool Due(const Slot& slot) const;
  void Process(std::vector<Entry>& list);

  const TimeState& time_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::vector<Entry> fixedWaits_;
  std::vector<Entry> frameWaits_;
  std::vector<Entry> scratch_;
  // Last: awaitables reach the scheduler of the running world through it.
  Scope installed_{*this};
};

}  // namespace engine
