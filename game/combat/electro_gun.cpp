/*
 * Splits a shot in two: OnFirePressed launches the ball, while FixedUpdate runs the countdown and
 * spends the ammunition.
 */
#include "game/combat/electro_gun.h"

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"
#include "game/combat/aim.h"

namespace game {

VORNHAUL_COMPONENT(ElectroGun, Weapon) {
  VORNHAUL_FIELD(ElectroParticle);
  VORNHAUL_FIELD(spawnPos);
}

void ElectroGun::FixedUpdate() {
  if (firing() && CountDown()) SpendShot();
}

void ElectroGun::OnFirePressed(float value) {
  // Ammunition is checked here but not taken, so launching a ball leaves the count as it was.
  if (value != 1.0f || curLevel < 1 || ammo() <= 0) return;
  engine::Transform& gun = transform();
  const glm::quat level = Aim::YawOnly(gun.rotation());
  gun.SetRotation(level);
  const engine::GameObject* ball = ElectroParticle.get();
  if (ball == nullptr) {
    WarnOnce(saidNoBall_, "it has no electro ball template: its presses launch nothing");
    return;
  }
  const engine::GameObject* marker = spawnPos.get();
  // Without a marker the ball starts at the gun's own position.
  engine::Object::Instantiate(*ball, marker != nullptr ? marker->transform().position() : gun.position(), level);
}

}  // namespace game
