#include "game/vehicle/camera_shake.h"

#include "engine/core/game_object.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/virtual_camera.h"
#include "game/state/static_script.h"

namespace game {

// Callers reach it through cameraShake; the scene only places it on the level's rig.
VORNHAUL_COMPONENT(CameraShake, engine::Behaviour) {}

namespace {
// Per physics step, so a shake lasts the same number of steps at any step length.
constexpr float kTimePerStep = 0.01f;

void ClearShake() { CameraShake::cameraShake = nullptr; }
}  // namespace

void CameraShake::Awake() {
  cameraShake = this;
  StaticScript::AddResetHook(&ClearShake);
  shaker = GetComponent<engine::VirtualCamera>();
}

void CameraShake::Shake(float intensity, float time) {
  if (engine::VirtualCamera* rig = shaker.get()) rig->amplitudeGain = intensity;
  tempTime_ = time;
}

// The amplitude holds while any time is left, including exactly 0, so even the shortest shake is
// seen for one step; it drops at once, with no fade.
void CameraShake::FixedUpdate() {
  if (tempTime_ >= 0.0f) {
    tempTime_ -= kTimePerStep;
  } else if (engine::VirtualCamera* rig = shaker.get()) {
    rig->amplitudeGain = 0.0f;
  }
}

// A shake of a scene being replaced must not clear the new scene's.
void CameraShake::OnDestroy() {
  if (cameraShake.get() == this) cameraShake = nullptr;
}

}  // namespace game
