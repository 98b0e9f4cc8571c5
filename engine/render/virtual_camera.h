// VirtualCamera: a camera rig that the view follows while it is live. It rides behind a follow
// target at an offset in that target's space, turns towards a look-at target, smooths both with
// damping that does not depend on the frame rate, and adds a seeded shake whose strength the game
// turns up and down with amplitudeGain. The real Camera draws from the live rig's pose.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {

class VirtualCamera : public Behaviour {
 public:
  /// The live rig is the one with the highest priority; the most recently enabled wins a tie.
  int priority = 10;
  /// Without a follow target the rig sits at its own transform.
  Ref<Transform> follow;
  /// Without a look-at target the rig faces the follow target's forward (or its own, with none).
  Ref<Transform> lookAt;
  /// Metres in the follow target's axes, unscaled: x right, y up, z forward.
  glm::vec3 followOffset{0.0f, 3.0f, -7.0f};
  /// Seconds to close about 63 % of the gap, per axis of the follow target; 0 is rigid.
  glm::vec3 positionDamping{0.3f, 0.3f, 0.3f};
  /// Seconds, likewise, for turning; 0 is rigid.
  float rotationDamping = 0.2f;
  float fieldOfView = 60.0f;  ///< vertical, degrees

  /// Shake strength: 0 is no shake at all, 1 the amplitudes below.
  float amplitudeGain = 0.0f;
  /// Multiplies noiseFrequency; changing it speeds the shake up without a jump.
  float frequencyGain = 1.0f;
  /// Degrees of pitch, yaw and roll at gain 1.
  glm::vec3 noiseRotationAmplitude{1.5f, 1.0f, 2.0f};
  /// Metres along the rig's right, up and forward at gain 1.
  glm::vec3 noisePositionAmplitude{0.05f, 0.05f, 0.0f};
  /// Cycles per second of the slowest component of the shake.
  float noiseFrequency = 6.0f;
  /// Seeds the phases, so two rigs shake differently and a replay shakes the same.
  int noiseSeed = 1;

  /// The rig that the view shows now; null when none is enabled.
  static VirtualCamera* Live();

  /// The pose after damping and shake, as computed in the last LateUpdate.
  const glm::vec3& position() const { return position_; }
  const glm::quat& rotation() const { return rotation_; }
  glm::vec3 forward() const { return rotation_ * glm::vec3(0, 0, 1); }
  glm::vec3 up() const { return rotation_ * glm::vec3(0, 1, 0); }

  /// Jumps to where the targets want the rig, dropping the damping lag (after a teleport or a
  /// cut). The shake of the current moment is kept on top.
  void SnapToTarget();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  glm::vec3 DesiredPosition() const;
  glm::quat DesiredRotation(const glm::vec3& from) const;
  glm::quat DampingFrame() const;
  void ApplyNoise();
  void SeedNoise();

  // The pose before the shake, and what the targets asked for last frame: the damping treats the
  // target as moving in a straight line between two frames, which is what keeps it rate-independent.
  glm::vec3 dampedPosition_{0.0f};
  glm::quat dampedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 lastDesiredPosition_{0.0f};
  glm::quat lastDesiredRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 position_{0.0f};
  glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool snapPending_ = true;
  double noiseTime_ = 0.0;
  int seededWith_ = 0;
  bool seeded_ = false;
  float phases_[6][3] = {};
  std::uint64_t enableOrder_ = 0;
};

}  // namespace engine
