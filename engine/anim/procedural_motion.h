// ProceduralMotion: the built-in clips, worked out from sines on the humanoid's bone names, so
// pedestrians, marshals and the driver move without any keyframed art. Angles are relative to the
// T-pose the humanoid mesh is built in (facing +Z, left at -X, y up).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_pose.h"

namespace engine {

class ProceduralMotion {
 public:
  using PoseFn = void (*)(float time, const ClipShape& shape, AnimationPose& out);

  ProceduralMotion(std::string name, float length, bool looping, PoseFn pose)
      : name_(std::move(name)), length_(length), looping_(looping), pose_(pose) {}

  static const ProceduralMotion* Find(std::string_view name);
  static const std::vector<std::string>& Names();

  const std::string& name() const { return name_; }
  /// Seconds of one cycle (looping) or of the whole motion.
  float length() const { return length_; }
  bool looping() const { return looping_; }
  void Pose(float time, const ClipShape& shape, AnimationPose& out) const { pose_(time, shape, out); }

 private:
  std::string name_;
  float length_;
  bool looping_;
  PoseFn pose_;
};

}  // namespace engine
