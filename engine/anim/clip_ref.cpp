/*
 * Converts clip references to and from JSON, where null is the empty reference and a string names
 * a built-in motion or an asset. Only the name is written, so reading looks the clip up again.
 */
#include "engine/anim/clip_ref.h"

#include "engine/reflect/asset_registry.h"
#include "engine/reflect/json.h"
#include "engine/reflect/read_context.h"

namespace engine {

ClipRef ClipRef::Procedural(const std::string& name) {
  auto clip = AnimationClip::Procedural(name);
  // An unknown name is dropped along with the clip, so the result tests false, which Read relies
  // on to report it.
  return clip ? ClipRef(name, std::move(clip)) : ClipRef();
}

void ClipRefType::Read(const JsonValue& node, void* value, ReadContext& context) const {
  const Json& json = AsJson(node);
  auto& ref = *static_cast<ClipRef*>(value);
  if (json.is_null()) {
    ref = ClipRef();
    return;
  }
  if (!json.is_string()) context.Fail("expects a built-in clip name or an animations/ path, got " + json.dump());
  const std::string name = json.get<std::string>();
  // Asset paths have a folder; the built-in motions are plain names.
  if (name.find('/') != std::string::npos) {
    if (context.assets == nullptr) context.Fail("assets cannot be used here");
    ref = ClipRef(name, context.assets->Get<AnimationClip>(name, &context));
    return;
  }
  ref = ClipRef::Procedural(name);
  if (!ref) {
    std::string known;
    for (const std::string& n : AnimationClip::ProceduralNames()) known += (known.empty() ? "" : ", ") + n;
    context.Fail("\"" + name + "\" is no built-in clip (" + known + ") nor a path such as animations/NAME");
  }
}

void ClipRefType::Write(const void* value, WriteContext&, JsonValue& out) const {
  const auto& ref = *static_cast<const ClipRef*>(value);
  // The test is on the clip, not the name: a reference holding a name but no clip is written as
  // null.
  if (!ref) {
    AsJson(out) = nullptr;
  } else {
    AsJson(out) = ref.name();
  }
}

}  // namespace engine
