/*
 * Turns a run's plain numbers into money, record verdicts and display text; no saved data is read
 * or written here. Money and whole-metre comparisons go through Truncate, which bounds them before
 * they become ints, while the record functions build their gain text through the Plus overloads.
 */
#include "game/level/run_results.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace game {

namespace {

std::string Plus(std::int64_t gain) { return "+" + std::to_string(gain); }
std::string Plus(float gain) { return "+" + RunResults::FloatText(gain); }

}  // namespace

RunResults::Money RunResults::Count(const Figures& run, const Rates& rates) {
  Money money;
  money.time = Truncate(rates.time * float(run.timer));
  money.distance = Truncate(run.distance * rates.distance);
  money.zombie = Truncate(rates.zombie * float(run.killZombies));
  money.airTime = Truncate(run.airTime * rates.airTime);
  // Rates of 0.5 over 3 seconds and 0.5 over 5 metres earn 1.5 and 2.5: the lines read 1 and 2,
  // the total 4.
  money.total = Truncate(float(run.timer) * rates.time + run.distance * rates.distance +
                         float(run.killZombies) * rates.zombie + run.airTime * rates.airTime);
  return money;
}

RunResults::Record RunResults::TimeRecord(float best, int timer) {
  const bool beaten = best < float(timer);
  // The gain is filled in even for a lost record: 45 against a best of 50 gives "+-5", so it is
  // fit to show only when beaten is true.
  return {beaten, beaten || best == 0.0f, Plus(float(timer) - best)};
}

// The gains are worked in 64 bits: a stored record can hold anything, and the difference of two
// ints (or of two figures truncated to +-2e9) may not fit in one.
RunResults::Record RunResults::DistanceRecord(float best, float distance) {
  const std::int64_t run = Truncate(distance);
  const std::int64_t stored = Truncate(best);
  const bool beaten = stored < run;
  return {beaten, beaten || best == 0.0f, Plus(run - stored)};
}

RunResults::Record RunResults::KillsRecord(int best, int killZombies) {
  const bool beaten = best < killZombies;
  return {beaten, beaten || best == 0, Plus(std::int64_t{killZombies} - best)};
}

RunResults::Record RunResults::AirTimeRecord(float best, float airTime) {
  const bool beaten = best < airTime;
  return {beaten, beaten || best == 0.0f, Plus(airTime - best)};
}

RunResults::Progress RunResults::ProgressRecord(bool extraLevel, std::optional<float> stored, float progress) {
  // The old best is shown even when the run beats it: stored 0.4 against 0.6 gives store true and
  // shown 0.4.
  return {!extraLevel && stored.value_or(0.0f) < progress, stored.value_or(progress)};
}

float RunResults::RoundAirTime(float seconds) {
  // To one decimal, an exact half to the even digit (2.25 -> 2.2, 2.75 -> 2.8).
  return static_cast<float>(std::nearbyint(double(seconds) * 10.0) / 10.0);
}

int RunResults::Truncate(float value) {
  // NaN fails every comparison, so the negated test catches it and the inner ones turn it into 0;
  // casting it or an oversized float to int would be undefined.
  if (!(std::abs(value) < 2.0e9f)) return value > 0.0f ? 2000000000 : (value < 0.0f ? -2000000000 : 0);
  return static_cast<int>(value);
}

std::string RunResults::FloatText(float value) {
  std::array<char, 32> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return error == std::errc() ? std::string(buffer.data(), end) : std::string("0");
}

}  // namespace game
