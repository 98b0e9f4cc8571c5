// OrbitMotion: moves its object round a circle at a steady speed, facing along the way, so a test
// scene has something moving without a driver: a trail that draws skid marks, a camera rig target.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"

namespace app {

class OrbitMotion : public engine::Behaviour {
 public:
  glm::vec3 center{0.0f};
  float radius = 10.0f;
  /// Metres per second along the circle; negative goes the other way.
  float speed = 5.0f;
  /// Height above the centre.
  float height = 0.0f;
  /// Where on the circle it starts, in degrees.
  float startAngle = 0.0f;
  /// Rides over the ground (the first collider below the circle, not counting triggers), `height`
  /// above it, instead of keeping to the centre's height.
  bool followGround = false;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Place();
  float angle_ = 0.0f;
};

}  // namespace app
