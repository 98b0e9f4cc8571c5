// ClipRef: what an animator state plays, as the files name it: a built-in motion by its name
// ("walk") or a keyframed clip by its asset path ("animations/wave"). A name that is neither is
// a load error at the field, so a typo shows up when the scene loads, not as a frozen figure.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/reflect/value_types.h"

namespace engine {

class ClipRef {
 public:
  ClipRef() = default;
  /// A built-in motion or an already loaded clip, under the name the files use for it.
  ClipRef(std::string name, std::shared_ptr<const AnimationClip> clip) : name_(std::move(name)), clip_(std::move(clip)) {}
  /// The built-in motion of that name; an empty reference for an unknown one.
  static ClipRef Procedural(const std::string& name);

  const AnimationClip* get() const { return clip_.get(); }
  const AnimationClip* operator->() const { return clip_.get(); }
  explicit operator bool() const { return clip_ != nullptr; }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  std::shared_ptr<const AnimationClip> clip_;
};

class ClipRefType final : public CopyConstructed<ClipRef> {
 public:
  std::string name() const override { return "animation clip"; }
  void Read(const JsonValue& json, void* value, ReadContext& context) const override;
  void Write(const void* value, WriteContext& context, JsonValue& out) const override;
};
template <> struct ValueTypeOf<ClipRef> { using Type = ClipRefType; };

}  // namespace engine
