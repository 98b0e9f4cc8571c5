// AutopilotRoute: the road's centre line of a level, from the start to beyond the finish, and
// its width: what the autopilot steers along.
#pragma once

#include <glm/vec3.hpp>

#include <vector>

#include "engine/core/component.h"

namespace game {

class AutopilotRoute : public engine::Component {
 public:
  std::vector<glm::vec3> points;
  float roadWidth = 8.0f;
};

}  // namespace game
