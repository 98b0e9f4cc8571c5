#include "engine/render/particle_preset.h"

#include <algorithm>

#include "engine/reflect/asset_registry.h"
#include "engine/reflect/json.h"
#include "engine/reflect/read_context.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/effect_enums.h"

namespace engine {
namespace {
// A system reserves room for maxParticles when it first emits, and every live one is simulated and
// drawn each frame: a hundred thousand is far beyond any effect, a hostile two billion would not
// fit in memory. The same bound holds a burst and the particles born in a second.
constexpr int kMostParticles = ParticlePreset::kMostParticles;
// An hour: cycles are seconds long.
constexpr double kLongestCycle = 3600.0;
}  // namespace

VORNHAUL_STRUCT(ParticleRange) {
  VORNHAUL_FIELD(min);
  VORNHAUL_FIELD(max);
}

VORNHAUL_STRUCT(ParticleBurst) {
  VORNHAUL_FIELD_IN(time, 0.0, kLongestCycle);
  VORNHAUL_FIELD_IN(count, 0, kMostParticles);
}

VORNHAUL_STRUCT(ParticleColorKey) {
  VORNHAUL_FIELD(time);
  VORNHAUL_FIELD(color);
}

VORNHAUL_STRUCT(ParticlePreset) {
  VORNHAUL_FIELD(looping);
  VORNHAUL_FIELD_IN(duration, 0.0, kLongestCycle);
  VORNHAUL_FIELD_IN(rateOverTime, 0.0, kMostParticles);
  VORNHAUL_FIELD(bursts);
  VORNHAUL_FIELD(startLifetime);
  VORNHAUL_FIELD(startSpeed);
  VORNHAUL_FIELD(startSize);
  VORNHAUL_FIELD(startRotation);
  VORNHAUL_FIELD(startColor);
  VORNHAUL_FIELD(sizeOverLife);
  VORNHAUL_FIELD(colorOverLife);
  VORNHAUL_FIELD(gravityModifier);
  VORNHAUL_FIELD(drag);
  VORNHAUL_FIELD(shape);
  VORNHAUL_FIELD(shapeAngle);
  VORNHAUL_FIELD(shapeRadius);
  VORNHAUL_FIELD(simulationSpace);
  VORNHAUL_FIELD_IN(maxParticles, 0, kMostParticles);
  VORNHAUL_FIELD(blend);
  VORNHAUL_FIELD(sprite);
}

namespace {

// Keys are kept in time order however the file lists them, as for curves.
[[maybe_unused]] const bool kParticleKind = [] {
  AssetRegistry::RegisterKind({"particles", ".json", std::type_index(typeid(ParticlePreset)), "ParticlePreset",
                               [](const std::filesystem::path& file, const std::string& shown, AssetRegistry& registry) {
                                 std::shared_ptr<void> any =
                                     AssetRegistry::LoadReflectedFile(file, shown, typeid(ParticlePreset), registry);
                                 static_cast<ParticlePreset*>(any.get())->SortKeys();
                                 return any;
                               }});
  return true;
}();

Color Mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

float ParticlePreset::SizeAt(float lifeFraction) const {
  return sizeOverLife.keys.empty() ? 1.0f : sizeOverLife.Evaluate(lifeFraction);
}

Color ParticlePreset::ColorAt(float lifeFraction) const {
  Color over;
  if (!colorOverLife.empty()) {
    const auto next = std::upper_bound(colorOverLife.begin(), colorOverLife.end(), lifeFraction,
                                       [](float t, const ParticleColorKey& key) { return t < key.time; });
    if (next == colorOverLife.begin()) {
      over = next->color;
    } else if (next == colorOverLife.end()) {
      over = colorOverLife.back().color;
    } else {
      const ParticleColorKey& a = *(next - 1);
      const float span = next->time - a.time;
      over = span > 0.0f ? Mix(a.color, next->color, (lifeFraction - a.time) / span) : next->color;
    }
  }
  return {startColor.r * over.r, startColor.g * over.g, startColor.b * over.b, startColor.a * over.a};
}

void ParticlePreset::SortKeys() {
  sizeOverLife.SortKeys();
  std::stable_sort(colorOverLife.begin(), colorOverLife.end(),
                   [](const ParticleColorKey& a, const ParticleColorKey& b) { return a.time < b.time; });
}

void ParticleOverridesType::Read(const JsonValue& node, void* value, ReadContext& context) const {
  const Json& json = AsJson(node);
  if (!json.is_object()) context.Fail("expects the settings as a JSON object");
  const TypeInfo* info = TypeRegistry::Find<ParticlePreset>();
  auto* settings = static_cast<ParticlePreset*>(value);
  context.Defer([info, settings, json](ReadContext& c) {
    info->ReadFields(AsValue(json), settings, c);
    settings->SortKeys();
  });
}

// Every field is written, not only those that differ from a new preset: read back, the file is laid
// over the named preset, whose values are not the defaults.
void ParticleOverridesType::Write(const void* value, WriteContext& context, JsonValue& node) const {
  const TypeInfo* info = TypeRegistry::Find<ParticlePreset>();
  Json& out = AsJson(node);
  out = Json::object();
  for (const FieldInfo* field : info->fields()) info->WriteField(*field, value, context, AsValue(out[field->name()]));
}

}  // namespace engine
