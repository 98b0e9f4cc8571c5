/*
 * Reads keyframed clips from JSON, wraps built-in motions in the same class, and samples either
 * kind into a pose. Reading sorts each bone's keys, turns Euler angles into quaternions and
 * resolves bone names to numbers, so sampling only has to search and interpolate. A procedural
 * clip stores the motion's name rather than its keys, and Sample looks the motion up again on each
 * call.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/procedural_motion.h"
#include "engine/core/transform.h"
#include "engine/reflect/asset_registry.h"
#include "engine/reflect/json.h"
#include "engine/reflect/json_file.h"
#include "engine/reflect/json_numbers.h"
#include "engine/reflect/read_context.h"
#include "engine/reflect/value_types.h"

namespace engine {
namespace {

// Clips last seconds; an hour keeps the times where float seconds still tell frames apart.
constexpr ValueRange kClipTime = ValueRange::Closed(0.0, 3600.0);

// Registering the loader is a side effect of initialising this constant; its value is not read.
[[maybe_unused]] const bool kAnimationKind = [] {
  AssetRegistry::RegisterKind({"animations", ".json", std::type_index(typeid(AnimationClip)), "AnimationClip",
                               [](const std::filesystem::path& file, const std::string& shown, AssetRegistry&) {
                                 // The cast drops the static type but keeps ownership, so whoever
                                 // takes the pointer has to cast it back to AnimationClip.
                                 return std::static_pointer_cast<void>(AnimationClip::Load(file, shown));
                               }});
  return true;
}();

// The keys either side of `time` and how far between them it is; keys are sorted.
template <class Key> void Bracket(const std::vector<Key>& keys, float time, std::size_t& a, std::size_t& b, float& t) {
  // Finds the first key strictly after `time`: with keys at 0 and 0.6 and time 0.15, b is 1, a is
  // 0 and t is 0.25. Where keys share a time, the last of them in the list holds from that moment.
  // `keys` must not be empty, since callers index it with a and b.
  const auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float x, const Key& k) { return x < k.time; });
  if (next == keys.begin()) {
    a = b = 0;
    t = 0.0f;
  } else if (next == keys.end()) {
    a = b = keys.size() - 1;
    t = 0.0f;
  } else {
    b = std::size_t(next - keys.begin());
    a = b - 1;
    const float span = keys[b].time - keys[a].time;
    t = span > 0.0f ? (time - keys[a].time) / span : 0.0f;
  }
}

}  // namespace

AnimationClip AnimationClip::Read(const JsonValue& node, ReadContext& context) {
  const Json& json = AsJson(node);
  if (!json.is_object()) context.Fail("an animation clip is a JSON object");
  AnimationClip clip;
  for (const auto& [name, value] : json.items()) {
    // Unknown names fail before any field is read, so a misspelt "looping" is an error and not a
    // silent default.
    if (name != "length" && name != "looping" && name != "bones") {
      ReadContext::FieldScope scope(context, name);
      context.Fail("is not a field of an animation clip (length, looping, bones)");
    }
  }
  if (json.contains("looping")) {
    ReadContext::FieldScope scope(context, "looping");
    TypeOf<bool>().Read(AsValue(json["looping"]), &clip.looping_, context);
  }
  float lastKey = 0.0f;
  if (json.contains("bones")) {
    ReadContext::FieldScope bonesScope(context, "bones");
    const Json& bones = json["bones"];
    if (!bones.is_object()) context.Fail("expects an object of bone names to lists of keys");
    for (const auto& [bone, keys] : bones.items()) {
      ReadContext::FieldScope boneScope(context, bone);
      if (!keys.is_array()) context.Fail("expects a list of keys");
      Track track;
      track.bone = bone;
      track.boneIndex = AnimationPose::BoneIndex(bone);
      for (std::size_t i = 0; i < keys.size(); ++i) {
        ReadContext::FieldScope keyScope(context, "[" + std::to_string(i) + "]");
        const Json& key = keys[i];
        if (!key.is_object() || !key.contains("time")) context.Fail("a key is an object with a time");
        float time = 0.0f;
        {
          ReadContext::FieldScope scope(context, "time");
          time = json_numbers::ToFloat(key["time"], context, kClipTime);
        }
        lastKey = std::max(lastKey, time);
        // Rotations and positions go into separate lists, so a key that sets only one does not pin
        // the other, which interpolates straight across it.
        if (key.contains("rotation")) {
          ReadContext::FieldScope scope(context, "rotation");
          glm::vec3 degrees(0.0f);
          TypeOf<glm::vec3>().Read(AsValue(key["rotation"]), &degrees, context);
          track.rotations.push_back({time, Transform::EulerToQuat(degrees)});
        }
        if (key.contains("position")) {
          ReadContext::FieldScope scope(context, "position");
          glm::vec3 offset(0.0f);
          TypeOf<glm::vec3>().Read(AsValue(key["position"]), &offset, context);
          track.positions.push_back({time, offset});
        }
        if (!key.contains("rotation") && !key.contains("position")) context.Fail("a key sets a rotation, a position or both");
      }
      // Files may list keys in any order; sampling needs them sorted.
      std::stable_sort(track.rotations.begin(), track.rotations.end(),
                       [](const RotationKey& a, const RotationKey& b) { return a.time < b.time; });
      // Stable, so positions with equal times keep their file order, which decides the one Bracket
      // settles on.
      std::stable_sort(track.positions.begin(), track.positions.end(),
                       [](const PositionKey& a, const PositionKey& b) { return a.time < b.time; });
      clip.tracks_.push_back(std::move(track));
    }
  }
  // Without a "length" the clip ends at the latest key over all bones. A longer explicit length
  // holds each bone's last key until the end.
  clip.length_ = lastKey;
  if (json.contains("length")) {
    ReadContext::FieldScope scope(context, "length");
    clip.length_ = json_numbers::ToFloat(json["length"], context, kClipTime);
  }
  return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Load(const std::filesystem::path& file, const std::string& shownName) {
  ReadContext context(shownName);
  return std::make_shared<AnimationClip>(Read(AsValue(Unwrap(JsonFile::Read(file, shownName))), context));
}

// Each successful call makes a new clip with no tracks; its non-empty name is what sends Sample to
// the motion.
std::shared_ptr<const AnimationClip> AnimationClip::Procedural(std::string_view name) {
  const ProceduralMotion* motion = ProceduralMotion::Find(name);
  if (motion == nullptr) return nullptr;
  auto clip = std::make_shared<AnimationClip>();
  clip->procedural_ = motion->name();
  clip->length_ = motion->length();
  clip->looping_ = motion->looping();
  return clip;
}

const std::vector<std::string>& AnimationClip::ProceduralNames() { return ProceduralMotion::Names(); }

void AnimationClip::Sample(float time, const ClipShape& shape, AnimationPose& out) const {
  float t = std::max(time, 0.0f);
  // With length 1.2, time 3.0 samples 0.6 when looping and 1.2 when not. A zero length, as from a
  // single key at 0, skips this, because fmod by zero gives NaN.
  if (length_ > 0.0f) t = looping_ ? std::fmod(t, length_) : std::min(t, length_);
  out.Clear();
  if (!procedural_.empty()) {
    if (const ProceduralMotion* motion = ProceduralMotion::Find(procedural_)) motion->Pose(t, shape, out);
    return;
  }
  for (const Track& track : tracks_) {
    BonePose pose;
    std::size_t a = 0, b = 0;
    float w = 0.0f;
    if (!track.rotations.empty()) {
      Bracket(track.rotations, t, a, b, w);
      pose.rotation = glm::slerp(track.rotations[a].rotation, track.rotations[b].rotation, w);
    }
    if (!track.positions.empty()) {
      Bracket(track.positions, t, a, b, w);
      pose.offset = glm::mix(track.positions[a].offset, track.positions[b].offset, w);
    }
    // A track with only one kind of key still sets the whole bone; the other half stays at the
    // bind pose, where BonePose starts.
    out.Set(track.boneIndex, pose);
  }
}

}  // namespace engine
