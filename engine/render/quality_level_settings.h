// QualityLevelSettings: what one quality level asks of the renderer and the effects, resolved
// from the project's quality levels with the engine's defaults filling what a level leaves out.
#pragma once

#include <string>

namespace engine {

struct QualityLevelSettings {
  std::string name;
  int index = 0;
  /// Texels along a side of the sun's shadow map; 0 turns shadows off.
  int shadowMapSize = 2048;
  /// Metres from the camera that shadows reach.
  float shadowDistance = 80.0f;
  /// Samples per pixel: 0 (off), 2, 4 or 8.
  int msaa = 4;
  /// Metres beyond which nothing is drawn (the far clip plane never exceeds it).
  float drawDistance = 600.0f;
  /// Live particles across every system; emitters stop spawning past it.
  int particleBudget = 3000;
  /// Scales the distances at which meshes switch to simpler versions; below 1 switches sooner.
  float lodBias = 1.0f;
  /// Fraction of the screen's resolution the scene is drawn at, the interface always at full.
  float renderScale = 1.0f;
  /// Whether the post-processing volume's profile is applied at all.
  bool postProcessing = true;

  bool operator==(const QualityLevelSettings&) const = default;
};

}  // namespace engine
