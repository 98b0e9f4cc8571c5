/*
 * Keeps a list of the enabled cameras, picks the main one from it, and derives view and projection
 * matrices from a camera's transform and lens fields. OnEnable and OnDisable maintain the list; it
 * holds plain pointers and owns nothing.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/reflect/type_registry.h"

namespace engine {
namespace {
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

VORNHAUL_COMPONENT(Camera, Behaviour) {
  VORNHAUL_FIELD(fieldOfView);
  VORNHAUL_FIELD(nearClipPlane);
  VORNHAUL_FIELD(farClipPlane);
  VORNHAUL_FIELD(backgroundColor);
  VORNHAUL_FIELD(depth);
}

void Camera::OnEnable() { Cameras().push_back(this); }

void Camera::OnDisable() { std::erase(Cameras(), this); }

// Null when no camera is enabled. The strict comparison lets the camera enabled first win a tie.
Camera* Camera::main() {
  Camera* best = nullptr;
  for (Camera* c : Cameras())
    if (best == nullptr || c->depth > best->depth) best = c;
  return best;
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  return glm::lookAtLH(t.position(), t.position() + t.forward(), t.up());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  // The clamp keeps the half angle's tangent positive and finite, which 0 or 180 degrees would
  // not.
  return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), aspect, nearClipPlane, farClipPlane);
}

}  // namespace engine
