// VirtualCameraSystem: once every LateUpdate of the frame has run (the rigs' own included), puts
// the main camera where the live virtual camera stands, with its field of view. So the pose is
// settled before anything draws, and it is the same with a window or without one (headless runs).
#pragma once

#include "engine/core/subsystem.h"

namespace engine {

class VirtualCameraSystem final : public Subsystem {
 public:
  /// With no live rig or no camera it changes nothing: the camera keeps its own transform.
  void AfterLateUpdate(float dt) override;
};

}  // namespace engine
