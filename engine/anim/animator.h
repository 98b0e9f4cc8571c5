// Animator: plays clips on a figure's bones, chosen by integer parameters. Each state names a clip
// and the value of the parameter `parameterName` ("State") that selects it; game code sets the
// parameter and the animator cross-fades from wherever the bones are to the new clip over
// `blendTime`. The bones are those of the SkinnedMeshRenderer on this object (or below it), else
// every transform under this object, by name. Disabled, it stops moving the bones, so the pose
// freezes; removed, it leaves them where they are (a ragdoll takes over from there). Far from the
// detail focus (the player's car), figures are posed every second or fourth frame, staggered, so a
// crowd's far end costs a fraction of its near one.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/animation_pose.h"
#include "engine/anim/animator_state.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {

class SkinnedMeshRenderer;

class Animator : public Behaviour {
 public:
  std::vector<AnimatorState> states;
  /// The integer parameter whose value picks the state.
  std::string parameterName = "State";
  /// Seconds a change of state takes to cross-fade.
  float blendTime = 0.2f;
  /// Whose bones to move; empty finds the renderer on this object or below it.
  Ref<SkinnedMeshRenderer> renderer;

  void SetInteger(const std::string& name, std::int32_t value) { parameters_[name] = value; }
  /// 0 for a parameter never set.
  std::int32_t GetInteger(const std::string& name) const;
  /// Sets the parameter that picks the state, for wired calls.
  void SetState(int value) { SetInteger(parameterName, value); }

  /// The state playing (the one faded to, during a cross-fade), or null.
  const AnimatorState* currentState() const;
  /// Seconds into the current state's clip, at its playback rate.
  float stateTime() const { return stateTime_; }
  /// How far the cross-fade has come, 1 when there is none.
  float blendWeight() const;
  /// The pose last put on the bones.
  const AnimationPose& pose() const { return pose_; }
  /// Finds the bones again, e.g. after the renderer's skeleton was replaced.
  void Rebind();

  /// Beyond these distances from the detail focus a figure is posed every second, then every
  /// fourth frame, advancing by the time it skipped.
  static constexpr float kHalfRateDistance = 30.0f;
  static constexpr float kQuarterRateDistance = 70.0f;
  /// Where detail matters; none poses every figure every frame.
  static void SetDetailFocus(Transform* focus) { detailFocus_ = focus; }
  /// Frames between two posings of this figure now: 1, 2 or 4.
  int framesPerPose() const;

 protected:
  void Update() override;

 private:
  struct Bone {
    int index = -1;  // AnimationPose::BoneIndex of its name
    Ref<Transform> transform;
    glm::vec3 bindPosition{0.0f};
    glm::quat bindRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  int FindState(std::int32_t value) const;
  void Apply();

  static inline Ref<Transform> detailFocus_;

  std::map<std::string, std::int32_t, std::less<>> parameters_;
  std::vector<Bone> bones_;
  bool bound_ = false;
  int current_ = -1;
  float stateTime_ = 0.0f;
  float skipped_ = 0.0f;  // game time since the last posing
  bool fading_ = false;
  float fadeElapsed_ = 0.0f;
  AnimationPose fadeFrom_;
  AnimationPose pose_;
  AnimationPose sampled_;
};

}  // namespace engine
