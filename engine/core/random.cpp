/*
 * Draws random numbers with the PCG32 scheme: a 64-bit state steps linearly and its old value is
 * scrambled into 32 bits, so equal seeds give equal sequences.
 */
#include "engine/core/random.h"

namespace engine {

void Random::InitState(std::uint64_t seed) {
  state_ = 0;
  // The increment must be odd for the state to run through its full period.
  increment_ = (seed << 1u) | 1u;
  NextUInt();
  state_ += seed;
  NextUInt();
}

std::uint32_t Random::NextUInt() {
  std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + increment_;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  // The mask keeps the shift at 0 rather than 32 when rot is 0; shifting by 32 is undefined.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

std::uint32_t Random::Bounded(std::uint32_t bound) {
  // Lemire's multiply-and-reject: uniform without the bias of a plain modulo.
  std::uint64_t m = std::uint64_t(NextUInt()) * bound;
  auto low = static_cast<std::uint32_t>(m);
  if (low < bound) {
    // This is 2^32 mod bound, 4 for a bound of 6, so low values 0 to 3 are redrawn.
    std::uint32_t threshold = (0u - bound) % bound;
    while (low < threshold) {
      m = std::uint64_t(NextUInt()) * bound;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<std::uint32_t>(m >> 32);
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  auto span = static_cast<std::uint32_t>(std::int64_t(maxExclusive) - minInclusive);
  return static_cast<int>(std::int64_t(minInclusive) + Bounded(span));
}

int Random::RangeInclusive(int low, int high) {
  if (high <= low) return low;
  auto span = std::uint64_t(std::int64_t(high) - low) + 1;
  // The full int range spans 2^32, which does not fit Bounded's argument; there any draw is valid.
  if (span > 0xffffffffULL) return static_cast<int>(std::int64_t(low) + NextUInt());
  return static_cast<int>(std::int64_t(low) + Bounded(static_cast<std::uint32_t>(span)));
}

float Random::value() { return float(NextUInt() >> 8) * (1.0f / 16777216.0f); }

float Random::Range(float min, float max) {
  // Dividing by 2^24 - 1 lets t reach 1, whereas value() stays below it.
  float t = float(NextUInt() >> 8) * (1.0f / 16777215.0f);
  return min + (max - min) * t;
}

}  // namespace engine
