/*
 * Turns its own transform a little each frame.
 */
#include "game/garage/turntable.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/reflect/type_registry.h"

namespace game {

VORNHAUL_COMPONENT(Turntable, engine::Behaviour) { VORNHAUL_FIELD(degreesPerSecond); }

void Turntable::Update() {
  engine::Transform& t = transform();
  const float turn = glm::radians(degreesPerSecond * engine::Time::deltaTime());
  // Multiplying from the left turns about the parent's Y axis, even when the stand itself is
  // tilted.
  t.SetLocalRotation(glm::angleAxis(turn, glm::vec3(0.0f, 1.0f, 0.0f)) * t.localRotation());
}

}  // namespace game
