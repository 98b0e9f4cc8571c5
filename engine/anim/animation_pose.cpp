#include "engine/anim/animation_pose.h"

#include <algorithm>

namespace engine {

BonePose AnimationPose::Get(const std::string& bone) const {
  const auto it = bones_.find(bone);
  return it != bones_.end() ? it->second : BonePose{};
}

AnimationPose AnimationPose::Blend(const AnimationPose& from, const AnimationPose& to, float weight) {
  const float w = std::clamp(weight, 0.0f, 1.0f);
  AnimationPose out;
  auto mix = [&](const std::string& bone) {
    if (out.bones_.count(bone) != 0) return;
    const BonePose a = from.Get(bone);
    const BonePose b = to.Get(bone);
    out.bones_[bone] = {glm::slerp(a.rotation, b.rotation, w), a.offset + (b.offset - a.offset) * w};
  };
  for (const auto& [bone, pose] : from.bones_) mix(bone);
  for (const auto& [bone, pose] : to.bones_) mix(bone);
  return out;
}

}  // namespace engine
