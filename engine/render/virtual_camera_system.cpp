/*
 * Copies the live rig's pose, damping and shake included, and its field of view onto the main
 * camera, overwriting whatever the camera's transform held.
 */
#include "engine/render/virtual_camera_system.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/virtual_camera.h"

namespace engine {

void VirtualCameraSystem::AfterLateUpdate(float /*dt*/) {
  Camera* camera = Camera::main();
  VirtualCamera* rig = VirtualCamera::Live();
  if (camera == nullptr || rig == nullptr) return;
  camera->transform().SetPositionAndRotation(rig->position(), rig->rotation());
  camera->fieldOfView = rig->fieldOfView;
}

}  // namespace engine
