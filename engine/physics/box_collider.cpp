/*
 * Turns a box's full size and the object's scale into Bullet's half extents.
 */
#include "engine/physics/box_collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/bullet_convert.h"
#include "engine/reflect/type_registry.h"

namespace engine {

VORNHAUL_COMPONENT(BoxCollider, Collider) { VORNHAUL_FIELD(size); }

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale) const {
  // Size 2 at scale -3 gives 3; flat sides get 0.001.
  return std::make_unique<btBoxShape>(ToBt(glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(1e-3f))));
}

}  // namespace engine
