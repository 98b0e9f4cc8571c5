/*
 * Settles the launcher and shoots from the physics step. When the inherited firing() and
 * CountDown() agree, Fire searches, aims, takes the round, spawns the projectile and only then
 * lowers the number shown. The search fills found_, the buffer inherited from Weapon, and its
 * first entry becomes the target.
 */
#include "game/combat/rocket_launcher.h"

#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/reflect/type_registry.h"
#include "game/combat/aim.h"

namespace game {

VORNHAUL_COMPONENT(RocketLauncher, Weapon) {
  VORNHAUL_FIELD(rocketType);
  VORNHAUL_FIELD(mask);
  VORNHAUL_FIELD(distance);
  VORNHAUL_FIELD(radius);
  VORNHAUL_FIELD(rocket);
  VORNHAUL_FIELD(spawnPos);
}

namespace {
// Share of the way back onto the mount each physics step.
constexpr float kSettle = 0.01f;
}  // namespace

void RocketLauncher::FixedUpdate() {
  engine::Transform& self = transform();
  if (const engine::Transform* mount = self.parent())
    self.SetRotation(glm::slerp(self.rotation(), mount->rotation(), kSettle));
  if (firing() && CountDown()) Fire();
}

// CountDown() has already restored the delay when this runs, so a search that finds nothing keeps
// the round but still waits out a full fireRate while fire stays held.
void RocketLauncher::Fire() {
  engine::PhysicsWorld* world = engine::PhysicsWorld::Get();
  if (world == nullptr) return;
  engine::Transform& self = transform();
  const engine::Transform* mount = self.parent();
  const glm::vec3 base = mount != nullptr ? mount->position() : self.position();
  // The centre starts from the mount but follows the launcher's own forward axis: with distance 10
  // and radius 4 the search covers 6 to 14 units along it.
  world->OverlapSphere(base + self.forward() * distance, radius, found_, static_cast<std::uint32_t>(mask));
  if (found_.empty()) return;
  const glm::vec3 target = found_.front()->transform().position();
  const glm::quat look = Aim::LookRotation(self.position(), target, self.rotation());
  tempRot = Aim::YawOnly(look);
  self.SetRotation(tempRot);
  TakeRound();
  if (const engine::GameObject* projectile = rocket.get()) {
    const engine::GameObject* marker = spawnPos.get();
    const glm::vec3 at = marker != nullptr ? marker->transform().position() : self.position();
    // A disk skims level along the bearing; a rocket flies straight at the target.
    engine::Object::Instantiate(*projectile, at, rocketType == RocketType::Disk ? tempRot : look);
  } else {
    WarnOnce(saidNoRocket_, "it has no projectile template: its shots launch nothing");
  }
  ShowRoundSpent();
}

}  // namespace game
