/*
 * Walks from a car's stats to its weapon attachments, then to their direct children, and starts
 * the one weapon FirstWeapon picks on each child. Empty attachments and children without a weapon
 * are passed over.
 */
#include "game/combat/weapon_starter.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "game/combat/electro_gun.h"
#include "game/combat/fire_gun.h"
#include "game/combat/freeze_gun.h"
#include "game/combat/machine_gun.h"
#include "game/combat/rocket_launcher.h"
#include "game/state/cars_stats.h"

namespace game {

Weapon* WeaponStarter::FirstWeapon(const engine::GameObject& child) {
  if (auto* gun = child.GetComponent<MachineGun>()) return gun;
  if (auto* launcher = child.GetComponent<RocketLauncher>()) return launcher;
  if (auto* flame = child.GetComponent<FireGun>()) return flame;
  if (auto* electro = child.GetComponent<ElectroGun>()) return electro;
  return child.GetComponent<FreezeGun>();
}

void WeaponStarter::StartAll(const CarsStats& stats, const engine::Ref<engine::Text>& ammoCount) {
  for (const engine::Ref<engine::GameObject>& attachment : stats.weaponObj) {
    const engine::GameObject* mount = attachment.get();
    if (mount == nullptr) continue;
    for (engine::Transform* child : mount->transform().children()) {
      Weapon* weapon = FirstWeapon(child->gameObject());
      if (weapon == nullptr) continue;
      // The display has to be handed over first: StartGame adds the ammunition to it only if the
      // reference is set, and would otherwise leave these rounds out of the total.
      weapon->ammoCountText = ammoCount;
      weapon->StartGame();
    }
  }
}

}  // namespace game
