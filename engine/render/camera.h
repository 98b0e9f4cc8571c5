// Camera: the view the frame is drawn from: its transform (set from the live virtual camera's pose
// after LateUpdate, when one is live), field of view, clip planes and the colour behind everything.
// The main camera is the enabled camera with the highest depth.
#pragma once

#include <glm/mat4x4.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"

namespace engine {

class Camera : public Behaviour {
 public:
  float fieldOfView = 60.0f;  ///< vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.45f, 0.62f, 0.85f, 1.0f};
  int depth = 0;

  static Camera* main();
  /// Left-handed view and projection (+Z forward), depth −1..1 as GL takes it.
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(float aspect) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
