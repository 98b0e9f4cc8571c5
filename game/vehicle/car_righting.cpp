#include "game/vehicle/car_righting.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"
#include "game/vehicle/car_controll.h"

namespace game {

VORNHAUL_COMPONENT(CarRighting, engine::Behaviour) {
  VORNHAUL_FIELD(overturnedSeconds);
  VORNHAUL_FIELD(upright);
  VORNHAUL_FIELD(stillSpeed);
  VORNHAUL_FIELD(lift);
}

void CarRighting::Awake() {
  control_ = GetComponent<CarControll>();
  body_ = GetComponent<engine::Rigidbody>();
}

void CarRighting::FixedUpdate() {
  engine::Rigidbody* body = body_;
  // Only while the run drives the car: the garage's car and a car whose run has ended stay put.
  if (control_ == nullptr || !control_->driveEnabled || body == nullptr || body->isKinematic) {
    overturnedFor_ = 0.0f;
    return;
  }
  const glm::vec3 up = transform().rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
  const bool overturned = up.y < upright;
  const bool still = glm::length(body->velocity()) < stillSpeed;
  if (!overturned || !still) {
    overturnedFor_ = 0.0f;
    return;
  }
  overturnedFor_ += engine::Time::fixedDeltaTime();
  if (overturnedFor_ >= overturnedSeconds) Right();
}

// Upright, turned only about the vertical to where the car's nose pointed (or, nose straight up or
// down, where its roof pointed), a little above where it lay so the wheels drop onto the ground.
void CarRighting::Right() {
  const glm::quat rotation = transform().rotation();
  glm::vec3 ahead = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  ahead.y = 0.0f;
  if (glm::length(ahead) < 0.2f) {
    ahead = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    ahead.y = 0.0f;
  }
  const float yaw = glm::length(ahead) > 1e-4f ? std::atan2(ahead.x, ahead.z) : 0.0f;
  engine::Rigidbody* body = body_;
  body->SetVelocity(glm::vec3(0.0f));
  body->SetAngularVelocity(glm::vec3(0.0f));
  transform().SetPositionAndRotation(transform().position() + glm::vec3(0.0f, lift, 0.0f),
                                     glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
  overturnedFor_ = 0.0f;
  ++rightings_;
  engine::Log::Info("CarRighting: {} lay overturned for {} s and is set back on its wheels", gameObject().name(),
                    overturnedSeconds);
}

}  // namespace game
