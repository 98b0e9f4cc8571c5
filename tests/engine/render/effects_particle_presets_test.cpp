/*
 * Checks the particle presets in the default content folder, and how a particle system read from
 * scene text combines a preset with its own settings. Values go from JSON through the registered
 * TypeInfo into a preset or a component, and RunDeferred then completes what the reading put off,
 * so results are judged only after it. Numbers out of range must surface as a LoadError that
 * carries the path of the field.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "engine/core/runtime.h"
#include "engine/reflect/asset_registry.h"
#include "engine/reflect/content.h"
#include "engine/reflect/load_error.h"
#include "engine/reflect/read_context.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/effect_batch.h"
#include "engine/render/particle_preset.h"
#include "engine/render/particle_system.h"

using engine::EffectBlend;
using engine::ParticlePreset;

namespace {

engine::AssetRegistry RealContent() { return engine::AssetRegistry(engine::ContentDirectory(engine::Content::DefaultRoot())); }

}  // namespace

TEST(ParticlePresets, EveryPresetFileLoadsAndLooksItsPart) {
  engine::AssetRegistry assets = RealContent();
  std::set<std::string> found;
  // Each entry in the folder is taken for a preset and loaded by its name without the extension,
  // so a new file is covered as soon as it is added.
  for (const auto& entry : std::filesystem::directory_iterator(assets.content().root() / "particles")) {
    const std::string name = entry.path().stem().string();
    found.insert(name);
    std::shared_ptr<const ParticlePreset> preset;
    auto loaded = assets.Load<ParticlePreset>("particles/" + name);
    // The test ends here on failure, because the result is dereferenced next.
    ASSERT_TRUE(loaded.ok()) << name << ": " << loaded.error().what();
    preset = *loaded;
    EXPECT_GT(preset->startLifetime.min, 0.0f) << name;
    EXPECT_LE(preset->startLifetime.min, preset->startLifetime.max) << name;
    EXPECT_LE(preset->startSize.min, preset->startSize.max) << name;
    EXPECT_GT(preset->maxParticles, 0) << name;
    // Either a steady rate or a burst is enough, so a one-shot effect may have a rate of zero.
    EXPECT_TRUE(preset->rateOverTime > 0.0f || !preset->bursts.empty()) << name << " emits nothing";
    EXPECT_LT(preset->ColorAt(1.0f).a, 0.05f) << name << " should fade out rather than pop";
  }
  // Pins the look of the presets named here; a file that is not in the table still gets the
  // general checks above.
  struct Look {
    const char* name;
    EffectBlend blend;
    bool looping;
    bool falls;  // gravity pulls it down
  };
  const Look looks[] = {
      {"blood", EffectBlend::kAlpha, false, true},         {"fire", EffectBlend::kAdditive, true, false},
      {"electro", EffectBlend::kAdditive, true, false},     {"ice_shatter", EffectBlend::kAlpha, false, true},
      {"explosion", EffectBlend::kAdditive, false, false},  {"sparks", EffectBlend::kAdditive, false, true},
      {"turbo_flame", EffectBlend::kAdditive, true, false}, {"pickup", EffectBlend::kAdditive, true, false},
      {"toxic_puddle", EffectBlend::kAlpha, true, false},   {"smoke", EffectBlend::kAlpha, true, false},
  };
  for (const Look& look : looks) {
    ASSERT_TRUE(found.count(look.name)) << look.name << ".json is missing";
    // Dereferenced without a check, since the loop above has already loaded every name in found.
    const auto preset = *assets.Load<ParticlePreset>(std::string("particles/") + look.name);
    EXPECT_EQ(preset->blend, look.blend) << look.name;
    EXPECT_EQ(preset->looping, look.looping) << look.name;
    // Zero and negative gravity both count as not falling, so an effect that rises matches false.
    EXPECT_EQ(preset->gravityModifier > 0.0f, look.falls) << look.name;
  }
}

// A scene names a preset and only what it changes; the rest comes from the preset, whatever order
// the fields are listed in, and a copy keeps both.
TEST(ParticlePresets, ASystemStartsFromItsPresetAndKeepsItsOwnChanges) {
  engine::Runtime runtime;
  engine::AssetRegistry assets = RealContent();
  const auto fire = *assets.Load<ParticlePreset>("particles/fire");
  const engine::TypeInfo* info = engine::TypeRegistry::Find<engine::ParticleSystem>();
  ASSERT_NE(info, nullptr);
  // The second text lists settings first, so the changes are read before the preset is named; both
  // texts must end in the same state.
  for (const char* text : {R"({"preset": "particles/fire", "settings": {"rateOverTime": 5, "looping": false}})",
                           R"({"settings": {"rateOverTime": 5, "looping": false}, "preset": "particles/fire"})"}) {
    auto* system = engine::GameObject::Create("Fire")->AddComponent<engine::ParticleSystem>();
    engine::ReadContext context("scenes/Test.json");
    context.assets = &assets;
    info->ReadFields(engine::AsValue(engine::Json::parse(text)), system, context);
    context.RunDeferred();
    EXPECT_EQ(system->preset().path(), "particles/fire") << text;
    EXPECT_FLOAT_EQ(system->settings.rateOverTime, 5.0f) << text;
    EXPECT_FALSE(system->settings.looping) << text;
    EXPECT_EQ(system->settings.blend, fire->blend) << text;
    EXPECT_EQ(system->settings.colorOverLife, fire->colorOverLife) << text;
    EXPECT_EQ(system->settings.startSize, fire->startSize) << text;

    // The rate of 5 is the scene's own change and the size curve is the preset's, so checking both
    // shows that the copy carries the combined settings.
    auto* copy = engine::Object::Instantiate(system->gameObject())->GetComponent<engine::ParticleSystem>();
    EXPECT_FLOAT_EQ(copy->settings.rateOverTime, 5.0f);
    EXPECT_EQ(copy->settings.sizeOverLife.keys, fire->sizeOverLife.keys);
  }
}

// A system reserves room for maxParticles when it first emits; a count beyond memory must be
// refused where the file is read, in a preset file and in a scene's own settings alike.
TEST(ParticlePresets, CountsAndDurationsOutsideTheirRangeAreRefusedNamingTheField) {
  // The field is the path the error must carry, counted from the settings: where the second burst
  // is at fault, that is bursts[1].count. The message is matched as a part of the text, so a case
  // can leave out how a number such as 1e20 is printed.
  struct Case {
    const char* settings;
    const char* field;
    const char* message;
  };
  const Case cases[] = {
      {R"({"maxParticles": 2000000000})", "maxParticles", "expects a value from 0 to 100000, got 2000000000"},
      {R"({"maxParticles": -1})", "maxParticles", "expects a value from 0 to 100000, got -1"},
      {R"({"rateOverTime": 1e20})", "rateOverTime", "expects a value from 0 to 100000"},
      {R"({"duration": 1e6})", "duration", "expects a value from 0 to 3600"},
      {R"({"bursts": [{"count": 5}, {"count": 1000000}]})", "bursts[1].count", "expects a value from 0 to 100000"},
      {R"({"bursts": [{"time": -1, "count": 5}]})", "bursts[0].time", "expects a value from 0 to 3600"},
  };
  engine::Runtime runtime;
  engine::AssetRegistry assets = RealContent();
  const engine::TypeInfo* preset = engine::TypeRegistry::Find<ParticlePreset>();
  const engine::TypeInfo* system = engine::TypeRegistry::Find<engine::ParticleSystem>();
  for (const Case& c : cases) {
    const engine::Json settings = engine::Json::parse(c.settings);
    // Every case is read twice, as a preset and as a component's own settings, where the expected
    // path gains a prefix, as in settings.maxParticles. The readers hold the parsed JSON by
    // reference, so they must not outlive this pass of the loop.
    const std::pair<std::string, std::function<void(engine::ReadContext&)>> readers[] = {
        {c.field, [&](engine::ReadContext& context) { ParticlePreset read; preset->ReadFields(engine::AsValue(settings), &read, context); }},
        {std::string("settings.") + c.field, [&](engine::ReadContext& context) {
           auto* component = engine::GameObject::Create("Fire")->AddComponent<engine::ParticleSystem>();
           system->ReadFields(engine::AsValue(engine::Json{{"settings", settings}}), component, context);
         }},
    };
    for (const auto& [field, read] : readers) {
      engine::ReadContext context("particles/hostile.json");
      context.assets = &assets;
      // The refusal may come from the reading or from the deferred part, so both are inside the
      // try. Getting past them means the value was let through.
      try {
        read(context);
        context.RunDeferred();
        ADD_FAILURE() << c.settings << " was accepted";
      } catch (const engine::LoadError& e) {
        EXPECT_EQ(e.field(), field) << c.settings;
        EXPECT_NE(e.message().find(c.message), std::string::npos) << e.what();
      }
    }
  }
}
