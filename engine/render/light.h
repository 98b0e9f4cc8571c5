// Light: the sun of a scene: a directional light along its transform's forward axis, with colour,
// intensity and whether it casts shadows. The renderer uses the brightest enabled one.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/color.h"

namespace engine {

class Light : public Behaviour {
 public:
  Color color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1.0f;
  bool shadows = true;
  float shadowStrength = 0.8f;

  static Light* sun();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
