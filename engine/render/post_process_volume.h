// PostProcessVolume: how a scene wants its frames finished. Profile 0 is the plain image; profile 1
// adds tone mapping, bloom, a vignette and colour grading, blended in by the volume's weight. The
// renderer uses the enabled volume with the highest weight.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/render/post_process_settings.h"

#include <cstdint>

namespace engine {

class PostProcessVolume : public Behaviour {
 public:
  static constexpr int kPlain = 0;
  static constexpr int kGraded = 1;

  /// kPlain or kGraded; any other number is drawn plain.
  int profile = kGraded;
  /// 0 to 1: how much of the profile is applied over the plain image.
  float weight = 1.0f;

  // The graded profile, in the units of PostProcessSettings.
  float exposure = 0.0f;
  float bloomThreshold = 1.0f;
  float bloomIntensity = 0.6f;
  float vignetteIntensity = 0.25f;
  float saturation = 1.1f;
  float contrast = 1.05f;
  Color colorFilter{1.0f, 1.0f, 1.0f, 1.0f};

  /// The highest-weight enabled volume (the most recently enabled of equals); null with none.
  static PostProcessVolume* Active();
  /// What the active volume resolves to; neutral without one.
  static PostProcessSettings Current();

  /// Neutral for the plain profile or no weight; otherwise each setting moved from neutral
  /// towards the profile's value by the weight.
  PostProcessSettings Resolve() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::uint64_t enableOrder_ = 0;
};

}  // namespace engine
