// AnimationPose: where a clip puts the bones at one moment, as turns and shifts relative to the
// bind pose. Bones a pose does not name stay at their bind pose, so a clip only lists what it
// moves, and two poses blend bone by bone for cross-fades.
//
// Bone names are interned: every name gets a small number, the same in every pose, clip and
// animator, so a horde's animators sample and apply their poses without comparing strings or
// allocating once their poses have grown to the skeleton's size.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct BonePose {
  /// Applied after the bind rotation, in the parent bone's space.
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  /// Added to the bind position (the root's bob and drop, mostly).
  glm::vec3 offset{0.0f};
};

class AnimationPose {
 public:
  /// The number of a bone name, made on first use. Main thread only, as all animation is.
  static int BoneIndex(std::string_view name);
  static const std::string& BoneName(int index);

  /// The bone's pose, or the bind pose when this pose does not name it.
  BonePose Get(int bone) const;
  BonePose Get(std::string_view bone) const { return Get(BoneIndex(bone)); }
  bool Has(int bone) const { return bone >= 0 && std::size_t(bone) < set_.size() && set_[std::size_t(bone)] != 0; }
  void Set(int bone, const BonePose& pose) { Slot(bone) = pose; }
  void Set(std::string_view bone, const BonePose& pose) { Set(BoneIndex(bone), pose); }
  void Rotate(std::string_view bone, const glm::quat& rotation) { Slot(BoneIndex(bone)).rotation = rotation; }
  void Offset(std::string_view bone, const glm::vec3& offset) { Slot(BoneIndex(bone)).offset = offset; }
  /// The bones this pose names, in the order they were first set.
  const std::vector<int>& named() const { return named_; }
  /// Forgets every bone and keeps the room, so the next sample allocates nothing.
  void Clear();

  /// Into `out`: `from` at weight 0, `to` at 1, over the bones either names.
  static void Blend(const AnimationPose& from, const AnimationPose& to, float weight, AnimationPose& out);
  static AnimationPose Blend(const AnimationPose& from, const AnimationPose& to, float weight);

 private:
  BonePose& Slot(int bone);
  std::vector<BonePose> poses_;
  std::vector<std::uint8_t> set_;
  std::vector<int> named_;
};

}  // namespace engine
