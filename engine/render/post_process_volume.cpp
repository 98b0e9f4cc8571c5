/*
 * Reduces the enabled volumes to one PostProcessSettings for the renderer. Volumes enter a shared
 * list when enabled and leave it when disabled; Current() picks one winner from that list and
 * resolves it alone, so volumes are not blended with each other. A plain volume that wins
 * therefore gives the neutral image even while a graded one of lower weight is enabled.
 */
#include "engine/render/post_process_volume.h"

#include <algorithm>
#include <vector>

#include "engine/reflect/type_registry.h"

namespace engine {
namespace {
std::vector<PostProcessVolume*>& Volumes() {
  static std::vector<PostProcessVolume*> volumes;
  return volumes;
}
// Only counts up, so no two enables share a number and a tie on weight has one winner; enabling a
// volume again puts it ahead of its equals.
std::uint64_t nextEnableOrder = 1;

float Mix(float neutral, float graded, float w) { return neutral + (graded - neutral) * w; }
}  // namespace

VORNHAUL_COMPONENT(PostProcessVolume, Behaviour) {
  VORNHAUL_FIELD(profile);
  VORNHAUL_FIELD(weight);
  VORNHAUL_FIELD(exposure);
  VORNHAUL_FIELD(bloomThreshold);
  VORNHAUL_FIELD(bloomIntensity);
  VORNHAUL_FIELD(vignetteIntensity);
  VORNHAUL_FIELD(saturation);
  VORNHAUL_FIELD(contrast);
  VORNHAUL_FIELD(colorFilter);
}

void PostProcessVolume::OnEnable() {
  enableOrder_ = nextEnableOrder++;
  Volumes().push_back(this);
}

void PostProcessVolume::OnDisable() { std::erase(Volumes(), this); }

PostProcessVolume* PostProcessVolume::Active() {
  PostProcessVolume* best = nullptr;
  // Weights are compared as set, before Resolve clamps them: 3 beats 1, though both then apply in
  // full.
  for (PostProcessVolume* v : Volumes())
    if (best == nullptr || v->weight > best->weight || (v->weight == best->weight && v->enableOrder_ > best->enableOrder_))
      best = v;
  return best;
}

PostProcessSettings PostProcessVolume::Current() {
  const PostProcessVolume* active = Active();
  return active != nullptr ? active->Resolve() : PostProcessSettings{};
}

PostProcessSettings PostProcessVolume::Resolve() const {
  const PostProcessSettings neutral;
  const float w = std::clamp(weight, 0.0f, 1.0f);
  if (profile != kGraded || w <= 0.0f) return neutral;
  PostProcessSettings s;
  // The tone curve cannot be half on; a faded volume still maps, with its other effects faded.
  s.toneMapping = true;
  // Exposure is not clamped, as negative stops are valid and darken.
  s.exposure = Mix(neutral.exposure, exposure, w);
  // The threshold is where bloom starts, not how much: it is taken as set.
  s.bloomThreshold = std::max(0.0f, bloomThreshold);
  s.bloomIntensity = Mix(neutral.bloomIntensity, std::max(0.0f, bloomIntensity), w);
  s.vignetteIntensity = Mix(neutral.vignetteIntensity, std::clamp(vignetteIntensity, 0.0f, 1.0f), w);
  // At weight 0.5 a saturation of 1.1 becomes 1 + 0.1 * 0.5 = 1.05.
  s.saturation = Mix(neutral.saturation, std::max(0.0f, saturation), w);
  s.contrast = Mix(neutral.contrast, std::max(0.0f, contrast), w);
  s.colorFilter = {Mix(1.0f, colorFilter.r, w), Mix(1.0f, colorFilter.g, w), Mix(1.0f, colorFilter.b, w), 1.0f};
  return s;
}

}  // namespace engine
