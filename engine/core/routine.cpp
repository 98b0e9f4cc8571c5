/*
 * Carries a routine's waits to the scheduler of the running frame loop: an awaiter hands over the
 * slot number from its promise, and the scheduler notes in that slot what to wait for.
 */
#include "engine/core/routine.h"

#include <cassert>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"

namespace engine {

namespace {
RoutineScheduler& Scheduler() {
  RoutineScheduler* scheduler = RoutineScheduler::Get();
  assert(scheduler != nullptr && "routines run inside a frame loop");
  return *scheduler;
}
}  // namespace

// Rethrows to learn the exception's type. Returning normally lets the coroutine reach its final
// suspend, so `done()` holds and `RoutineScheduler::Run` frees the slot.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("a routine threw and was ended: {}", e.what());
  } catch (...) {
    Log::Error("a routine threw an unknown exception and was ended");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

// Frees a routine that was never started; after `Release` the handle is empty and the scheduler
// owns the coroutine.
Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
  Scheduler().WaitSeconds(h.promise().slot, seconds);
}

void WaitFixedStep::await_suspend(Routine::Handle h) const { Scheduler().WaitFixedStep(h.promise().slot); }

void NextFrame::await_suspend(Routine::Handle h) const { Scheduler().WaitNextFrame(h.promise().slot); }

namespace detail {
void WaitForPredicate(std::uint32_t slot, bool (*test)(void*), void* context) {
  Scheduler().WaitPredicate(slot, test, context);
}
}  // namespace detail

}  // namespace engine
