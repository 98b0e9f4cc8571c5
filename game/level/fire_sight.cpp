#include "game/level/fire_sight.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "game/combat/electro_gun.h"
#include "game/combat/fire_gun.h"
#include "game/combat/freeze_gun.h"
#include "game/combat/kill_count.h"
#include "game/combat/machine_gun.h"
#include "game/combat/rocket_launcher.h"
#include "game/zombies/zombie.h"

namespace game {
namespace {

// A zombie is a body, not a point: its capsule reaches this far beyond its middle.
constexpr float kBodyRadius = 0.4f;

bool InSphere(const glm::vec3& centre, float radius, const glm::vec3& point) {
  return glm::distance(centre, point) <= radius + kBodyRadius;
}

// The sprays search a world-aligned box whose half-extents are the collider's whole size.
bool InSpray(const engine::GameObject* centre, const engine::BoxCollider* box, const Weapon& weapon, const glm::vec3& point) {
  if (box == nullptr) return false;
  const glm::vec3 at = centre != nullptr ? centre->transform().position() : weapon.transform().position();
  const glm::vec3 gap = glm::abs(point - at) - glm::abs(box->size);
  return gap.x <= kBodyRadius && gap.y <= kBodyRadius && gap.z <= kBodyRadius;
}

}  // namespace

bool FireSight::InReach(const Weapon& weapon, const glm::vec3& point) {
  const engine::Transform& t = weapon.transform();
  if (const auto* gun = dynamic_cast<const MachineGun*>(&weapon))
    return InSphere(t.position() + t.forward() * gun->distance, gun->radius, point);
  if (const auto* launcher = dynamic_cast<const RocketLauncher*>(&weapon)) {
    const engine::Transform* mount = t.parent();
    const glm::vec3 from = mount != nullptr ? mount->position() : t.position();
    return InSphere(from + t.forward() * launcher->distance, launcher->radius, point);
  }
  if (const auto* flame = dynamic_cast<const FireGun*>(&weapon))
    return InSpray(flame->collidePos.get(), flame->boxCollider.get(), weapon, point);
  if (const auto* spray = dynamic_cast<const FreezeGun*>(&weapon))
    return InSpray(spray->collidePos.get(), spray->boxCollider.get(), weapon, point);
  if (dynamic_cast<const ElectroGun*>(&weapon) != nullptr) {
    const glm::vec3 to = point - t.position();
    const float along = glm::dot(to, t.forward());
    return along > 0.0f && along <= kElectroReach && glm::length(to - t.forward() * along) <= kElectroWidth;
  }
  return false;
}

bool FireSight::ZombieInReach(const engine::GameObject& car, const std::vector<engine::Ref<Zombie>>& zombies) {
  const std::vector<Weapon*> weapons = car.GetComponentsInChildren<Weapon>(false);
  if (weapons.empty()) return false;
  for (const engine::Ref<Zombie>& ref : zombies) {
    const Zombie* zombie = ref.get();
    if (zombie == nullptr || !KillCount::Standing(*zombie)) continue;
    const glm::vec3 point = Aim(zombie->transform().position());
    for (const Weapon* weapon : weapons)
      if (weapon->isActiveAndEnabled() && InReach(*weapon, point)) return true;
  }
  return false;
}

}  // namespace game
