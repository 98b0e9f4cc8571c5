// WeaponStarter: starts a car's weapons as the level's car spawner does, once per weapon of every
// direct child of every weapon attachment, shown or not, after handing each the level's shared
// ammunition number. The test track's rig fits and starts weapons the same way.
#pragma once

#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class CarsStats;
class Weapon;

class WeaponStarter {
 public:
  /// Every weapon of every attachment starts: each adds its level's ammunition to `ammoCount`, and
  /// one under a hidden attachment never spends it.
  static void StartAll(const CarsStats& stats, const engine::Ref<engine::Text>& ammoCount);
  /// The weapon a child carries; a child with more than one starts the first in this order:
  /// machine gun, launcher, flame, electro gun, freezing spray.
  static Weapon* FirstWeapon(const engine::GameObject& child);
};

}  // namespace game
