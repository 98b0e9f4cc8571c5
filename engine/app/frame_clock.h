// FrameClock: how long each frame of a windowed run lasts: the ticks a counter (SDL's performance
// counter in a window) has moved since the frame before, after waiting out the target frame rate.
// A run may give it a counter of its own that moves by set steps, so a window's uneven frames can be
// played and recorded without a display.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class FrameClock {
 public:
  using Counter = std::function<std::uint64_t()>;
  using Sleep = std::function<void(std::uint32_t milliseconds)>;

  FrameClock(Counter counter, std::uint64_t frequency, Sleep sleep);
  /// A counter of `frequency` ticks a second that moves by `steps` (seconds) in turn, one step each
  /// time it is read, and never sleeps.
  static FrameClock Stepped(std::vector<double> steps, std::uint64_t frequency = 1000000000ull);

  /// The seconds since the frame before (the first frame: 1/60 s), having waited for at least a
  /// frame of `targetFps` (none when it is 0 or less).
  double Next(int targetFps);

 private:
  Counter counter_;
  std::uint64_t frequency_;
  Sleep sleep_;
  std::uint64_t last_ = 0;
  bool started_ = false;
};

}  // namespace engine
