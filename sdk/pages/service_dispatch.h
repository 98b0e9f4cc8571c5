// ServiceDispatch: how a service stand-in hands its results to the game: on the main thread through
// the engine's dispatcher, never inside the call that asked, and on the engine's clock when a result
// takes time. What is still queued when its owner goes away is dropped, never run on a dead object.
#pragma once

#include <functional>
#include <memory>

namespace sdk {

class ServiceDispatch {
 public:
  ServiceDispatch();
  ~ServiceDispatch();
  ServiceDispatch(const ServiceDispatch&) = delete;
  ServiceDispatch& operator=(const ServiceDispatch&) = delete;

  /// Runs `callback` at the engine's next dispatch (step 2 of the next frame).
  void Post(std::function<void()> callback);
  /// Runs `callback` in the first dispatch at which the engine clock has advanced by `seconds`
  /// (0 or less: the next dispatch).
  void After(double seconds, std::function<void()> callback);
  /// Calls `tick` once in every dispatch from the next one on, until it returns false.
  void EveryFrame(std::function<bool()> tick);
  /// Drops everything queued so far; later posts are delivered as usual.
  void CancelAll();
  /// `callback` wrapped so that it does nothing once this dispatch is gone or cancelled: for the
  /// buttons of a page, which may be pressed after the service that built it has let it go.
  std::function<void()> Guarded(std::function<void()> callback) const;

  /// The clock services measure by: the engine's unscaled game time, so a paused game (time scale
  /// 0) still finishes an advert, while headless runs and tests stay frame-exact.
  static double Now();

 private:
  std::shared_ptr<int> alive_;
};

}  // namespace sdk
