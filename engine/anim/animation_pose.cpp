/*
 * Interns bone names in one program-wide table and keeps each pose in arrays indexed by those
 * numbers. Slot marks a bone as set and lists it in named_. Clear resets only the listed marks,
 * and Blend walks both poses' lists.
 */
#include "engine/anim/animation_pose.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace engine {
namespace {

struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The two members are inverses, so a name is added to both together and its number never changes.
struct BoneNames {
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> index;
  std::vector<std::string> names;
};

BoneNames& Names() {
  static BoneNames names;
  return names;
}

}  // namespace

int AnimationPose::BoneIndex(std::string_view name) {
  BoneNames& n = Names();
  if (const auto it = n.index.find(name); it != n.index.end()) return it->second;
  const int index = int(n.names.size());
  n.names.emplace_back(name);
  n.index.emplace(std::string(name), index);
  return index;
}

// The reference lasts until BoneIndex adds a new name, which may move the strings.
const std::string& AnimationPose::BoneName(int index) { return Names().names.at(std::size_t(index)); }

BonePose AnimationPose::Get(int bone) const { return Has(bone) ? poses_[std::size_t(bone)] : BonePose{}; }

BonePose& AnimationPose::Slot(int bone) {
  const std::size_t i = std::size_t(bone);
  if (i >= set_.size()) {
    poses_.resize(i + 1);
    set_.resize(i + 1, 0);
  }
  // Clear leaves old poses in place, so a bone's first use resets it; otherwise Rotate would keep
  // a stale offset.
  if (set_[i] == 0) {
    set_[i] = 1;
    poses_[i] = BonePose{};
    named_.push_back(bone);
  }
  return poses_[i];
}

void AnimationPose::Clear() {
  for (int bone : named_) set_[std::size_t(bone)] = 0;
  named_.clear();
}

void AnimationPose::Blend(const AnimationPose& from, const AnimationPose& to, float weight, AnimationPose& out) {
  const float w = std::clamp(weight, 0.0f, 1.0f);
  // `out` must not be `from` or `to`, which are read after this.
  out.Clear();
  auto mix = [&](int bone) {
    if (out.Has(bone)) return;
    const BonePose a = from.Get(bone);
    const BonePose b = to.Get(bone);
    out.Set(bone, {glm::slerp(a.rotation, b.rotation, w), a.offset + (b.offset - a.offset) * w});
  };
  for (int bone : from.named_) mix(bone);
  for (int bone : to.named_) mix(bone);
}

AnimationPose AnimationPose::Blend(const AnimationPose& from, const AnimationPose& to, float weight) {
  AnimationPose out;
  Blend(from, to, weight, out);
  return out;
}

}  // namespace engine
