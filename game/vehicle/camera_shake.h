// CameraShake: shakes the level's virtual camera for a while by turning up its noise gain; the
// car's destruction and exploding obstacles start it through the class-wide `cameraShake`. The
// time runs down by a fixed 0.01 each physics step, whatever the step's length.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class VirtualCamera;
}  // namespace engine

namespace game {

class CameraShake : public engine::Behaviour {
 public:
  /// The running scene's shake; null when the scene has none, after it goes, and after
  /// StaticScript::Reset.
  static inline engine::Ref<CameraShake> cameraShake;

  /// The virtual camera on this object, whose noise gain is the shake's amplitude.
  engine::Ref<engine::VirtualCamera> shaker;

  /// Shakes at `intensity` for `time` seconds of 0.01-per-step countdown; a new shake replaces a
  /// running one outright.
  void Shake(float intensity, float time);

  float tempTime() const { return tempTime_; }

 protected:
  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  float tempTime_ = 0.0f;
};

}  // namespace game
