/*
 * Turns readings of a tick counter into frame times: Next waits until the target frame's ticks
 * have passed and returns the seconds since the reading it kept last.
 */
#include "engine/app/frame_clock.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace engine {

FrameClock::FrameClock(Counter counter, std::uint64_t frequency, Sleep sleep)
    : counter_(std::move(counter)), frequency_(frequency > 0 ? frequency : 1), sleep_(std::move(sleep)) {}

FrameClock FrameClock::Stepped(std::vector<double> steps, std::uint64_t frequency) {
  struct State {
    std::vector<std::uint64_t> ticks;
    std::size_t next = 0;
    std::uint64_t now = 0;
  };
  // Shared, because copying a std::function copies its lambda, and the copies must advance one
  // counter.
  auto state = std::make_shared<State>();
  // At least one tick a step, so the counter moves at every read and the wait in Next ends.
  for (const double step : steps) state->ticks.push_back(std::max<std::uint64_t>(1, std::uint64_t(std::llround(step * double(frequency)))));
  if (state->ticks.empty()) state->ticks.push_back(std::max<std::uint64_t>(1, frequency / 60));
  return FrameClock(
      [state] {
        state->now += state->ticks[state->next];
        state->next = (state->next + 1) % state->ticks.size();
        return state->now;
      },
      frequency, [](std::uint32_t) {});
}

double FrameClock::Next(int targetFps) {
  std::uint64_t now = counter_();
  if (!started_) {
    // Unsigned arithmetic wraps, so now - last_ is right even for a counter still below frequency_
    // / 60.
    last_ = now - frequency_ / 60;
    started_ = true;
  }
  if (targetFps > 0) {
    const std::uint64_t frame = frequency_ / std::uint64_t(targetFps);
    while (now - last_ < frame) {
      const std::uint64_t left = frame - (now - last_);
      // Sleeps a millisecond short and polls the rest: 16 ms left sleeps 15.
      if (left * 1000 / frequency_ >= 2) sleep_(static_cast<std::uint32_t>(left * 1000 / frequency_ - 1));
      now = counter_();
    }
  }
  const double dt = double(now - last_) / double(frequency_);
  last_ = now;
  return dt;
}

}  // namespace engine
