#include "app/testbench/orbit_motion.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/reflect/type_registry.h"

namespace app {

using engine::Behaviour;

VORNHAUL_COMPONENT(OrbitMotion, Behaviour) {
  VORNHAUL_FIELD(center);
  VORNHAUL_FIELD(radius);
  VORNHAUL_FIELD(speed);
  VORNHAUL_FIELD(height);
  VORNHAUL_FIELD(startAngle);
}

void OrbitMotion::Start() {
  angle_ = glm::radians(startAngle);
  Place();
}

void OrbitMotion::Update() {
  if (radius > 0.0f) angle_ += speed / radius * engine::Time::deltaTime();
  Place();
}

void OrbitMotion::Place() {
  const glm::vec3 offset(std::cos(angle_) * radius, height, std::sin(angle_) * radius);
  // Along the circle: the derivative of the offset, turned the way the object travels.
  glm::vec3 along(-std::sin(angle_), 0.0f, std::cos(angle_));
  if (speed < 0.0f) along = -along;
  transform().SetPositionAndRotation(center + offset, glm::quatLookAtLH(along, glm::vec3(0, 1, 0)));
}

}  // namespace app
