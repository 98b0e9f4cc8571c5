// Routine: a timed routine written as a C++20 coroutine and started on a behaviour, which owns it.
// It waits with co_await on WaitSeconds, WaitFixedStep, NextFrame or WaitUntil; the frame loop
// resumes it. Stopping keeps its place; starting the same handle again resumes from there.
#pragma once

#include <coroutine>
#include <cstdint>
#include <utility>

namespace engine {

/// Names one started routine. It reads as ended once the routine has run to its end or its
/// behaviour is gone.
struct RoutineHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Routine {
 public:
  struct promise_type {
    std::uint32_t slot = 0;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    // Nothing runs until StartRoutine, which then runs it synchronously up to its first wait.
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    /// Routines never throw into the frame loop: the exception is logged and the routine ends.
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

 private:
  friend class RoutineScheduler;
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle Release() { return std::exchange(handle_, {}); }
  Handle handle_;
};

// ---- what a routine can wait for ----

/// Scaled game time; resumes in the first later frame at or after the time.
struct WaitSeconds {
  explicit WaitSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Resumes right after the next physics step, with its contacts delivered.
struct WaitFixedStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Resumes in the next frame, after Update.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Resumes in the first later frame, after Update, in which the predicate holds. The predicate
/// lives inside the awaiter, so waiting allocates nothing.
template <class Predicate>
struct WaitUntilAwaiter {
  Predicate predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

template <class Predicate>
WaitUntilAwaiter<Predicate> WaitUntil(Predicate predicate) {
  return WaitUntilAwaiter<Predicate>{std::move(predicate)};
}

namespace detail {
void WaitForPredicate(std::uint32_t slot, bool (*test)(void*), void* context);
}

template <class Predicate>
void WaitUntilAwaiter<Predicate>::await_suspend(Routine::Handle h) {
  detail::WaitForPredicate(
      h.promise().slot, [](void* p) { return static_cast<bool>((*static_cast<Predicate*>(p))()); }, &predicate);
}

}  // namespace engine
