/*
 * Advances an angle each frame and derives the whole pose from it, so position and heading cannot
 * drift apart. Start places the object before the first Update.
 */
#include "app/testbench/orbit_motion.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/reflect/type_registry.h"

namespace app {

using engine::Behaviour;

VORNHAUL_COMPONENT(OrbitMotion, Behaviour) {
  VORNHAUL_FIELD(center);
  VORNHAUL_FIELD(radius);
  VORNHAUL_FIELD(speed);
  VORNHAUL_FIELD(height);
  VORNHAUL_FIELD(startAngle);
  VORNHAUL_FIELD(followGround);
}

void OrbitMotion::Start() {
  angle_ = glm::radians(startAngle);
  Place();
}

void OrbitMotion::Update() {
  // Arc length over radius gives the angle: 5 m/s at radius 10 is 0.5 radians per second. A zero
  // radius would divide by zero, so the angle then stays put.
  if (radius > 0.0f) angle_ += speed / radius * engine::Time::deltaTime();
  Place();
}

void OrbitMotion::Place() {
  glm::vec3 offset(std::cos(angle_) * radius, height, std::sin(angle_) * radius);
  engine::PhysicsWorld* world = engine::PhysicsWorld::Get();
  if (followGround && world != nullptr) {
    engine::RaycastHit hit;
    engine::PhysicsQueryFilter solid;
    solid.includeTriggers = false;
    const glm::vec3 above = center + glm::vec3(offset.x, 50.0f, offset.z);
    // The centre is added back below: ground at 3, height 0.5 and centre 2 give 1.5, ending at
    // 3.5. A miss keeps the plain height.
    if (world->Raycast(above, glm::vec3(0, -1, 0), hit, 200.0f, solid)) offset.y = hit.point.y + height - center.y;
  }
  // Along the circle: the derivative of the offset, turned the way the object travels.
  glm::vec3 along(-std::sin(angle_), 0.0f, std::cos(angle_));
  if (speed < 0.0f) along = -along;
  transform().SetPositionAndRotation(center + offset, glm::quatLookAtLH(along, glm::vec3(0, 1, 0)));
}

}  // namespace app
