/*
 * Checks how a project's JSON turns into a list of quality levels, and how the running game
 * switches between them. Text goes through ProjectSettings::FromJson, which refuses bad values,
 * and then QualitySettings::FromProject, which yields complete levels with one of them current.
 * The tests compare those levels with the engine's defaults plus overrides, match the error
 * messages for bad values, and follow a default-built QualitySettings through a series of
 * switches, watching its listeners, its log and the installed instance.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/reflect/content.h"
#include "engine/reflect/load_error.h"
#include "engine/reflect/project_settings.h"
#include "engine/render/quality_settings.h"

using engine::Json;
using engine::LoadError;
using engine::ProjectSettings;
using engine::QualityLevelSettings;
using engine::QualitySettings;
using testing::HasSubstr;

namespace {

// Splices the levels in as raw JSON text, then sets the starting index. The result is dereferenced
// without a check, so this is only for levels that load; the test of refused values calls FromJson
// itself.
ProjectSettings Project(const char* levels, int defaultLevel) {
  Json json = Json::parse(std::string(R"({"scenes": ["Main"], "qualityLevels": )") + levels + "}");
  json["defaultQualityLevel"] = defaultLevel;
  return *ProjectSettings::FromJson(json, "project.json");
}

}  // namespace

TEST(QualityLevels, ReadFromTheProjectWithDefaultsForWhatALevelLeavesOut) {
  const QualitySettings quality = *QualitySettings::FromProject(Project(R"([
      {"name": "Low", "shadowMapSize": 256, "particleBudget": 100},
      {"name": "Phone"},
      {"name": "Ultra", "msaa": 0, "drawDistance": 2500.5, "lodBias": 2, "postProcessing": false}])", 1));
  ASSERT_EQ(quality.levels().size(), 3u);
  EXPECT_EQ(quality.currentIndex(), 1);
  EXPECT_EQ(quality.current().name, "Phone");

  // Each expected level starts from the engine's defaults and changes only what the JSON above
  // gives, so a default can be retuned without touching this test.
  QualityLevelSettings low = QualitySettings::DefaultsFor("Low", 0);
  low.shadowMapSize = 256;
  low.particleBudget = 100;
  // A name of its own takes the engine's level at the same place: Medium.
  QualityLevelSettings phone = QualitySettings::DefaultsFor("Medium", 1);
  phone.name = "Phone";
  // A known name decides before the place does: Ultra sits at index 2 here, yet its defaults are
  // Ultra's own, with a 4096 shadow map.
  QualityLevelSettings ultra = QualitySettings::DefaultsFor("Ultra", 2);
  ultra.msaa = 0;
  ultra.drawDistance = 2500.5f;
  ultra.lodBias = 2.0f;
  ultra.postProcessing = false;
  // Comparing whole levels also catches a value that leaks from one level into another, or a
  // default that fails to be filled in.
  EXPECT_EQ(quality.levels(), (std::vector<QualityLevelSettings>{low, phone, ultra}));
  EXPECT_EQ(ultra.shadowMapSize, 4096) << "the engine's Ultra fills in the rest";

  // The game's own file: four levels that grow in every way, starting at High.
  std::unique_ptr<engine::Content> contentOwner = *engine::Content::Open(engine::Content::DefaultRoot());
  engine::Content& content = *contentOwner;
  const QualitySettings game = *QualitySettings::FromProject(content.project());
  ASSERT_EQ(game.levels().size(), 4u);
  EXPECT_EQ(game.current().name, "High");
  // Compares each level with the one before it. Shadow distance alone may stay equal between
  // neighbours; the other values compared must strictly grow.
  for (std::size_t i = 1; i < 4; ++i) {
    const QualityLevelSettings& a = game.levels()[i - 1];
    const QualityLevelSettings& b = game.levels()[i];
    EXPECT_LT(a.shadowMapSize, b.shadowMapSize) << b.name;
    EXPECT_LE(a.shadowDistance, b.shadowDistance) << b.name;
    EXPECT_LT(a.msaa, b.msaa) << b.name;
    EXPECT_LT(a.drawDistance, b.drawDistance) << b.name;
    EXPECT_LT(a.particleBudget, b.particleBudget) << b.name;
  }
}

TEST(QualityLevels, AValueOfTheWrongKindNamesTheLevelAndTheValue) {
  // Each message holds the path to the value, index included, so the second case must say
  // qualityLevels[1]. Of the oversized numbers, 4294967808 is 2^32 + 512: cut down to 32 bits it
  // would become 512, a valid shadow map size, so the range has to be checked before narrowing.
  const std::pair<const char*, const char*> cases[] = {
      {R"([{"name": "Low", "shadowMapSize": 1000}])", "'qualityLevels[0].shadowMapSize': expects 0 (no shadows) or a power of two"},
      {R"([{"name": "Low"}, {"name": "High", "msaa": 3}])", "'qualityLevels[1].msaa': expects 0, 2, 4 or 8"},
      {R"([{"name": "Low", "drawDistance": "far"}])", "'qualityLevels[0].drawDistance': expects metres above 0"},
      {R"([{"name": "Low", "shadowDistance": -5}])", "'qualityLevels[0].shadowDistance'"},
      {R"([{"name": "Low", "particleBudget": 2.5}])", "'qualityLevels[0].particleBudget': expects a count"},
      {R"([{"name": "Low", "postProcessing": 1}])", "'qualityLevels[0].postProcessing': expects true or false"},
      // Sizes that would pass as numbers but not fit in memory, nor wrap round into a valid one.
      {R"([{"name": "Low", "shadowMapSize": 1000000000}])", "'qualityLevels[0].shadowMapSize': expects 0 (no shadows)"},
      {R"([{"name": "Low", "shadowMapSize": 4294967808}])", "'qualityLevels[0].shadowMapSize'"},
      {R"([{"name": "Low", "particleBudget": 2000000000}])", "'qualityLevels[0].particleBudget': expects a count"},
  };
  for (const auto& [levels, message] : cases) {
    // The project itself is refused, so every loader of it (the scene tool's too) refuses it.
    const Json json = Json::parse(std::string(R"({"scenes": ["Main"], "qualityLevels": )") + levels + "}");
    if (const auto loaded = ProjectSettings::FromJson(json, "project.json"); loaded.ok()) {
      ADD_FAILURE() << levels;
    } else {
      const engine::LoadError& e = loaded.error();
      EXPECT_THAT(e.what(), HasSubstr(message));
      EXPECT_THAT(e.what(), HasSubstr("project.json"));
    }
  }
}

TEST(QualityLevels, SwitchingByNameOrIndexTellsTheListenersAndRefusesWhatIsNotThere) {
  QualitySettings quality;  // the engine's Low, Medium, High, Ultra at High
  ASSERT_EQ(quality.current().name, "High");
  std::vector<std::string> shadows, particles;
  // The id is kept because a later step removes this listener; the other one stays registered to
  // the end, and the difference between their two records shows that removal worked.
  const int shadowId = quality.AddListener([&](const QualityLevelSettings& s) {
    shadows.push_back(s.name + ":" + std::to_string(s.shadowMapSize));
  });
  quality.AddListener([&](const QualityLevelSettings& s) { particles.push_back(s.name); });

  // Must exist before the steps run, since the refusal of 'Epic' is looked up in it afterwards.
  engine::LogCapture log;
  struct Step {
    std::function<bool()> set;
    bool accepted;
    const char* current;
  };
  // The steps run in order on the same object, and each expects the state the last one left. A
  // refused step must keep the current level: names match by exact case, and with four levels
  // index 4 is just past the end.
  const Step steps[] = {
      {[&] { return quality.SetLevel("Ultra"); }, true, "Ultra"},
      {[&] { return quality.SetLevel(0); }, true, "Low"},
      {[&] { return quality.SetLevel("Epic"); }, false, "Low"},
      {[&] { return quality.SetLevel("low"); }, false, "Low"},
      {[&] { return quality.SetLevel(4); }, false, "Low"},
      {[&] { return quality.SetLevel(-1); }, false, "Low"},
      {[&] { return quality.SetLevel("Low"); }, true, "Low"},  // already there: nobody is bothered
      {[&] { quality.RemoveListener(shadowId); return quality.SetLevel(1); }, true, "Medium"},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(step.set(), step.accepted) << step.current;
    EXPECT_EQ(quality.current().name, step.current);
  }
  // Registering reports nothing, so High is absent; refused steps and the repeated Low add nothing
  // either. Medium reaches only the second listener, as the first was removed just before that
  // switch.
  EXPECT_EQ(shadows, (std::vector<std::string>{"Ultra:4096", "Low:512"}));
  EXPECT_EQ(particles, (std::vector<std::string>{"Ultra", "Low", "Medium"}));
  EXPECT_TRUE(log.Contains("no quality level named 'Epic'"));
  EXPECT_EQ(quality.IndexOf("Ultra"), 3);

  // The game's instance is whatever the application installed, for as long as it is installed.
  EXPECT_EQ(QualitySettings::Get(), nullptr);
  {
    engine::Service<QualitySettings>::Scope installed(quality);
    EXPECT_EQ(QualitySettings::Get(), &quality);
  }
  EXPECT_EQ(QualitySettings::Get(), nullptr);
}
