// ConstantForce: a force and a torque applied to the object's body every physics step, in world
// space and in the body's own space (a rocket's thrust, a wind zone's push).
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"

namespace engine {

class ConstantForce : public Behaviour {
 public:
  glm::vec3 force{0.0f};
  glm::vec3 relativeForce{0.0f};
  glm::vec3 torque{0.0f};
  glm::vec3 relativeTorque{0.0f};

 protected:
  void FixedUpdate() override;
};

}  // namespace engine
