// AnimatorState: one state of an Animator: the clip it plays, the value of the animator's
// parameter that selects it, and how the clip is played (rate, and for the built-in motions the
// stride and arm swing).
#pragma once

#include <cstdint>
#include <string>

#include "engine/anim/clip_ref.h"

namespace engine {

struct AnimatorState {
  std::string name;
  ClipRef clip;
  /// The state plays while the parameter holds this value.
  std::int32_t parameterValue = 0;
  /// Playback rate: 2 plays the clip twice as fast.
  float speed = 1.0f;
  float stride = 1.0f;
  float armSwing = 1.0f;
};

}  // namespace engine
