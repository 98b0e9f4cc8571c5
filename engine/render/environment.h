// Environment: a scene's ambient light and fog. Fog fades what is far towards its colour between
// fogStart and fogEnd metres, which also hides the draw distance.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/color.h"

namespace engine {

class Environment : public Behaviour {
 public:
  Color ambientColor{0.38f, 0.42f, 0.5f, 1.0f};
  bool fog = true;
  Color fogColor{0.62f, 0.7f, 0.8f, 1.0f};
  float fogStart = 60.0f;
  float fogEnd = 300.0f;

  /// The enabled one, or null (the renderer then uses the defaults above).
  static Environment* Enabled();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static inline Environment* enabled_ = nullptr;
};

}  // namespace engine
