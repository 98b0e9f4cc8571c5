// Random: the one source of randomness of the game and the engine, seedable so that a run with a
// given seed replays exactly. PCG32 with unbiased ranges; identical on every compiler. The game's
// own generator, the one `--seed` seeds, belongs to the running world: Random::Get().
#pragma once

#include <cstdint>

#include "engine/core/service.h"

namespace engine {

class Random : public Service<Random> {
 public:
  explicit Random(std::uint64_t seed = 0x853c49e6748fea9bULL) { InitState(seed); }
  void InitState(std::uint64_t seed);

  std::uint32_t NextUInt();
  /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  /// An integer in [low, high], both ends included.
  int RangeInclusive(int low, int high);
  /// A float in [min, max].
  float Range(float min, float max);
  /// A float in [0, 1).
  float value();

 private:
  std::uint32_t Bounded(std::uint32_t bound);
  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 0;
};

}  // namespace engine
