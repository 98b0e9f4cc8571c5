// PostProcessSettings: what the renderer's last pass does to the frame, as a post-processing
// volume resolves it. The neutral settings leave the image exactly as drawn.
#pragma once

#include "engine/core/color.h"

namespace engine {

struct PostProcessSettings {
  /// Filmic curve from the linear scene colour to the screen; off leaves colours clamped.
  bool toneMapping = false;
  /// Stops: each +1 doubles the light reaching the tone curve.
  float exposure = 0.0f;
  /// Linear brightness above which pixels bleed into bloom.
  float bloomThreshold = 1.0f;
  /// 0 is no bloom.
  float bloomIntensity = 0.0f;
  /// 0 is none; 1 darkens the corners to black.
  float vignetteIntensity = 0.0f;
  /// 1 keeps colours, 0 is grey, above 1 is more vivid.
  float saturation = 1.0f;
  /// 1 keeps contrast about mid-grey.
  float contrast = 1.0f;
  /// Multiplies the graded colour; white changes nothing.
  Color colorFilter{1.0f, 1.0f, 1.0f, 1.0f};

  bool operator==(const PostProcessSettings&) const = default;
  bool neutral() const { return *this == PostProcessSettings{}; }
};

}  // namespace engine
