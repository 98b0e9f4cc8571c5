// AnimationClip: a pose as a function of time over the humanoid's bone names. A clip is either
// keyframed, read from content/animations/NAME.json and reached as "animations/NAME", or one of
// the built-in procedural motions ("walk", "run", ...), which need no art and take a stride and an
// arm swing so one motion serves a stroll and a sprint.
//
// A clip file: {"length": 1.2, "looping": true, "bones": {"upper_arm_r": [{"time": 0,
// "rotation": [0, 0, -80]}, {"time": 0.6, "rotation": [0, 0, -150], "position": [0, 0.1, 0]}]}}.
// Rotations are Euler degrees and positions are offsets, both relative to the bind pose.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_pose.h"
#include "engine/reflect/json_value.h"

namespace engine {

class ReadContext;

/// How a procedural motion is shaped; keyframed clips ignore it.
struct ClipShape {
  /// Scales the legs' swing (1: an ordinary step).
  float stride = 1.0f;
  /// Scales the arms' swing.
  float armSwing = 1.0f;
};

class AnimationClip {
 public:
  struct RotationKey {
    float time = 0.0f;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  struct PositionKey {
    float time = 0.0f;
    glm::vec3 offset{0.0f};
  };
  struct Track {
    std::string bone;
    int boneIndex = -1;  // AnimationPose::BoneIndex(bone)
    std::vector<RotationKey> rotations;
    std::vector<PositionKey> positions;
  };

  AnimationClip() = default;

  /// A keyframed clip from the JSON of a clip file; errors through the context.
  static AnimationClip Read(const JsonValue& node, ReadContext& context);
  static std::shared_ptr<AnimationClip> Load(const std::filesystem::path& file, const std::string& shownName);
  /// A built-in motion; null for a name that is not one.
  static std::shared_ptr<const AnimationClip> Procedural(std::string_view name);
  static const std::vector<std::string>& ProceduralNames();

  /// The pose at `time` seconds; looping clips wrap, others hold their last pose.
  void Sample(float time, const ClipShape& shape, AnimationPose& out) const;

  float length() const { return length_; }
  bool looping() const { return looping_; }
  bool procedural() const { return !procedural_.empty(); }
  /// The built-in motion's name, or empty for a keyframed clip.
  const std::string& proceduralName() const { return procedural_; }
  const std::vector<Track>& tracks() const { return tracks_; }

 private:
  float length_ = 0.0f;
  bool looping_ = true;
  std::string procedural_;
  std::vector<Track> tracks_;
};

}  // namespace engine
