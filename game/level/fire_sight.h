// FireSight: what the autopilot sees before it presses Fire. It reads only where things are: the
// standing zombies' positions against the reach of each weapon fitted to the car (the guns' and
// launchers' spheres ahead, the sprays' boxes, the electro ball's line), never what a weapon's own
// search would answer, so the bot fires as a player who sees a zombie in front of the gun would.
#pragma once

#include <glm/vec3.hpp>

#include <vector>

#include "engine/core/ref.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class Weapon;
class Zombie;

class FireSight {
 public:
  /// How far along its line an electro ball is worth sending, and how wide the line is, in metres.
  static constexpr float kElectroReach = 30.0f;
  static constexpr float kElectroWidth = 2.5f;

  /// Whether a zombie that still stands (neither dead nor frozen) is within the reach of a weapon
  /// fitted to `car` (shown: active in the hierarchy).
  static bool ZombieInReach(const engine::GameObject& car, const std::vector<engine::Ref<Zombie>>& zombies);
  /// The same against weapons found earlier (a caller asking every frame keeps the car's list).
  static bool ZombieInReach(const std::vector<engine::Ref<Weapon>>& weapons,
                            const std::vector<engine::Ref<Zombie>>& zombies);
  /// Whether `point` lies within `weapon`'s reach.
  static bool InReach(const Weapon& weapon, const glm::vec3& point);
  /// Where a weapon aims at a zombie standing at `feet`: its middle.
  static glm::vec3 Aim(const glm::vec3& feet) { return feet + glm::vec3(0.0f, 0.9f, 0.0f); }
};

}  // namespace game
