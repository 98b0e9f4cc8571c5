// AnimationPose: where a clip puts the bones at one moment, by bone name, as turns and shifts
// relative to the bind pose. Bones a pose does not name stay at their bind pose, so a clip only
// lists what it moves, and two poses blend bone by bone for cross-fades.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <map>
#include <string>

namespace engine {

struct BonePose {
  /// Applied after the bind rotation, in the parent bone's space.
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  /// Added to the bind position (the root's bob and drop, mostly).
  glm::vec3 offset{0.0f};
};

class AnimationPose {
 public:
  /// The bone's pose, or the bind pose when this pose does not name it.
  BonePose Get(const std::string& bone) const;
  void Set(const std::string& bone, const BonePose& pose) { bones_[bone] = pose; }
  void Rotate(const std::string& bone, const glm::quat& rotation) { bones_[bone].rotation = rotation; }
  void Offset(const std::string& bone, const glm::vec3& offset) { bones_[bone].offset = offset; }
  const std::map<std::string, BonePose>& bones() const { return bones_; }
  void Clear() { bones_.clear(); }

  /// `from` at weight 0, `to` at 1, over the bones either names.
  static AnimationPose Blend(const AnimationPose& from, const AnimationPose& to, float weight);

 private:
  std::map<std::string, BonePose> bones_;
};

}  // namespace engine
