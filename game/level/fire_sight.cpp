/*
 * Answers whether a standing zombie is within reach of a car's weapons, from positions alone. Each
 * usable weapon is reduced to a simple shape, a sphere, a box or a line, and the zombies' middles
 * are tested against it. The search stops at the first hit, and nothing is kept between calls.
 */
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

// Where one weapon reaches this frame, worked out once and then held against every zombie.
struct Reach {
  enum Kind { kNone, kSphere, kSpray, kLine } kind = kNone;
  glm::vec3 centre{0.0f};
  glm::vec3 extent{0.0f};  // the spray's half-extents, the line's direction
  float radius = 0.0f;

  // Starts as kNone, so an unrecognised weapon, or a spray without its box collider, ends up
  // reaching nothing.
  static Reach Of(const Weapon& weapon) {
    Reach r;
    const engine::Transform& t = weapon.transform();
    auto spray = [&](const engine::GameObject* centre, const engine::BoxCollider* box) {
      if (box == nullptr) return;
      r.kind = kSpray;
      // The sprays search a world-aligned box whose half-extents are the collider's whole size.
      r.centre = centre != nullptr ? centre->transform().position() : t.position();
      r.extent = glm::abs(box->size);
    };
    if (const auto* gun = dynamic_cast<const MachineGun*>(&weapon)) {
      r = {kSphere, t.position() + t.forward() * gun->distance, {}, gun->radius};
    } else if (const auto* launcher = dynamic_cast<const RocketLauncher*>(&weapon)) {
      // A launcher's sphere is measured from its parent's position but along its own forward
      // direction; without a parent its own position serves.
      const engine::Transform* mount = t.parent();
      const glm::vec3 from = mount != nullptr ? mount->position() : t.position();
      r = {kSphere, from + t.forward() * launcher->distance, {}, launcher->radius};
    } else if (const auto* flame = dynamic_cast<const FireGun*>(&weapon)) {
      spray(flame->collidePos.get(), flame->boxCollider.get());
    } else if (const auto* freeze = dynamic_cast<const FreezeGun*>(&weapon)) {
      spray(freeze->collidePos.get(), freeze->boxCollider.get());
    } else if (dynamic_cast<const ElectroGun*>(&weapon) != nullptr) {
      r = {kLine, t.position(), t.forward(), 0.0f};
    }
    return r;
  }

  bool Contains(const glm::vec3& point) const {
    switch (kind) {
      case kSphere: return glm::distance(centre, point) <= radius + kBodyRadius;
      case kSpray: {
        // The gap is negative inside the box. With a half-extent of 2, a point 2.3 off centre
        // leaves 0.3, within the body radius, and counts; one 2.5 off does not.
        const glm::vec3 gap = glm::abs(point - centre) - extent;
        return gap.x <= kBodyRadius && gap.y <= kBodyRadius && gap.z <= kBodyRadius;
      }
      case kLine: {
        // The projection splits the offset into a part along the line and a part across it. For an
        // offset of (2, 0, 10) and a direction of (0, 0, 1), 10 lies along and 2 across, so the
        // point is in reach. Points behind the muzzle give a negative value and fail.
        const glm::vec3 to = point - centre;
        const float along = glm::dot(to, extent);
        return along > 0.0f && along <= FireSight::kElectroReach &&
               glm::length(to - extent * along) <= FireSight::kElectroWidth;
      }
      case kNone: break;
    }
    return false;
  }
};

}  // namespace

bool FireSight::InReach(const Weapon& weapon, const glm::vec3& point) { return Reach::Of(weapon).Contains(point); }

bool FireSight::ZombieInReach(const engine::GameObject& car, const std::vector<engine::Ref<Zombie>>& zombies) {
  std::vector<engine::Ref<Weapon>> weapons;
  for (Weapon* weapon : car.GetComponentsInChildren<Weapon>(false)) weapons.emplace_back(weapon);
  return ZombieInReach(weapons, zombies);
}

bool FireSight::ZombieInReach(const std::vector<engine::Ref<Weapon>>& weapons,
                              const std::vector<engine::Ref<Zombie>>& zombies) {
  for (const engine::Ref<Weapon>& ref : weapons) {
    const Weapon* weapon = ref.get();
    // A list kept from earlier frames may hold weapons that have since gone or been switched off.
    if (weapon == nullptr || !weapon->isActiveAndEnabled()) continue;
    const Reach reach = Reach::Of(*weapon);
    if (reach.kind == Reach::kNone) continue;
    for (const engine::Ref<Zombie>& z : zombies) {
      const Zombie* zombie = z.get();
      if (zombie != nullptr && KillCount::Standing(*zombie) && reach.Contains(Aim(zombie->transform().position())))
        return true;
    }
  }
  return false;
}

}  // namespace game
