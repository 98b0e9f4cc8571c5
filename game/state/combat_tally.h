// CombatTally: the run's shots and its zombie kills by what killed them (the car's body, each
// weapon kind, the level's explosives), for the run's report. Apart from killedZombies, which is
// what the results pay for and counts as each weapon always has; here each zombie is one kill.
#pragma once

#include <array>
#include <cstddef>

namespace game {

class CombatTally {
 public:
  enum class Cause { CarContact, MachineGun, Rocket, SawDisk, Flame, Freeze, Electro, Explosion };
  static constexpr std::size_t kCauses = 8;

  /// Rounds the car's weapons have spent.
  int shotsFired = 0;

  void CountKill(Cause cause) { ++kills_[static_cast<std::size_t>(cause)]; }
  int kills(Cause cause) const { return kills_[static_cast<std::size_t>(cause)]; }
  /// The cause's name as the report writes it.
  static const char* Name(Cause cause);

 private:
  std::array<int, kCauses> kills_{};
};

}  // namespace game
