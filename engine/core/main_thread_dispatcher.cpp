/*
 * Swaps the locked queue with a second vector and runs the callbacks without the lock, so a
 * callback may itself call Post; what it posts lands in queue_ for the next Drain.
 */
#include "engine/core/main_thread_dispatcher.h"

#include <exception>

#include "engine/core/log.h"

namespace engine {

void MainThreadDispatcher::Post(std::function<void()> callback) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(callback));
}

void MainThreadDispatcher::Drain() {
  {
    std::lock_guard lock(mutex_);
    running_.swap(queue_);
  }
  for (auto& callback : running_) {
    try {
      callback();
    } catch (const std::exception& e) {
      Log::Error("a main-thread callback threw: {}", e.what());
    } catch (...) {
      Log::Error("a main-thread callback threw an unknown exception");
    }
  }
  // Leaves an empty vector for the next swap.
  running_.clear();
}

std::size_t MainThreadDispatcher::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace engine
