// Service<T>: the one way code reaches a process-wide service (the runtime, the physics world, the
// preference store, analytics, ...). The owner installs an instance for a scope with a
// Service<T>::Scope, and the scope's end restores whatever was installed before, so a test can build
// world after world, or one inside another, and each sees its own. T::Get() answers the innermost
// installed instance, or null when none is.
//
// The world objects that tests build by the dozen (Runtime, PhysicsWorld, InputSystem, Content, ...)
// hold their own Scope, so constructing one installs it for its lifetime. Scopes end in the reverse
// order of their start (an assert checks it). Get() may be called from any thread; installing and
// removing happen on the main thread while no other thread can still reach the service.
#pragma once

#include <atomic>
#include <cassert>
#include <cstddef>

namespace engine {

template <class T>
class Service {
 public:
  /// The innermost installed instance, or null.
  static T* Get() noexcept { return installed_.load(std::memory_order_acquire); }

  /// Installs one instance from construction to destruction.
  class Scope {
   public:
    explicit Scope(T& service) noexcept : Scope(&service) {}
    /// Installs none for the scope: code then runs as it does where the service is missing.
    explicit Scope(std::nullptr_t) noexcept : Scope(static_cast<T*>(nullptr)) {}
    ~Scope() {
      assert(installed_.load(std::memory_order_relaxed) == service_ && "service scopes must end in reverse order");
      installed_.store(previous_, std::memory_order_release);
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    explicit Scope(T* service) noexcept
        : service_(service), previous_(installed_.exchange(service, std::memory_order_acq_rel)) {}
    T* service_;
    T* previous_;
  };

 protected:
  Service() = default;
  ~Service() = default;

 private:
  static inline std::atomic<T*> installed_{nullptr};
};

}  // namespace engine
