// MainThreadDispatcher: the door through which other threads (service SDKs, loaders) hand work to
// the main thread. Posting is thread-safe; the frame loop runs what was posted at step 2.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadDispatcher {
 public:
  /// Safe from any thread. The callback runs on the main thread in the next dispatch.
  void Post(std::function<void()> callback);
  /// Main thread only: runs everything posted before this call, in posting order. Work posted by
  /// these callbacks waits for the next frame, so a chain of posts cannot stall a frame.
  void Drain();
  std::size_t pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
  std::vector<std::function<void()>> running_;
};

}  // namespace engine
