// CombatLayers: the physics layers the weapons, their projectiles and the obstacles test by number.
// The layer assignment itself is scene data; these are the numbers the level's props, the car and
// the zombies are laid out on.
#pragma once

namespace game {

struct CombatLayers {
  /// Layer 2 holds what projectiles fly through (the car's own attachments, markers).
  static constexpr int kIgnoredByProjectiles = 2;
  static constexpr int kCar = 9;
  static constexpr int kZombie = 10;
  static constexpr int kLooseProps = 12;
  /// Props standing still until the car knocks them loose.
  static constexpr int kStaticProps = 23;

  /// Projectiles neither explode on nor act on the player's car or layer 2.
  static constexpr bool IgnoredByProjectiles(int layer) { return layer == kCar || layer == kIgnoredByProjectiles; }
};

}  // namespace game
