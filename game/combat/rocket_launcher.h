// RocketLauncher: the launcher on the car's roof. Each time its countdown runs out while fire is
// held it looks for a target in a sphere ahead of its mount, turns to the first one's bearing and
// launches its projectile there: a rocket pitched straight at the target, or a saw disk that stays
// level. After a shot it settles back onto its mount a little every physics step.
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/core/ref.h"
#include "engine/reflect/value_types.h"
#include "game/combat/weapon.h"

namespace game {

class RocketLauncher : public Weapon {
 public:
  /// Which projectile the launcher's template carries.
  enum class RocketType { Rocket = 0, Disk = 1 };

  RocketType rocketType = RocketType::Rocket;
  /// Layers searched for targets.
  int mask = 0;
  /// How far ahead of the mount the search sphere's centre lies.
  float distance = 0.0f;
  float radius = 0.0f;
  /// The projectile's template (it carries a Rocket or a SawDisk).
  engine::Ref<engine::GameObject> rocket;
  /// Where projectiles appear.
  engine::Ref<engine::GameObject> spawnPos;
  /// The aiming rotation of the last shot.
  glm::quat tempRot{1.0f, 0.0f, 0.0f, 0.0f};

  /// One countdown's shot: nothing is spent when nothing is in reach.
  void Fire();

 protected:
  void FixedUpdate() override;

 private:
  bool saidNoRocket_ = false;
};

VORNHAUL_ENUM(RocketLauncher::RocketType, Rocket, Disk)

}  // namespace game
