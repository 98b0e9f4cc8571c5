/*
 * Tests how project settings and assets are read from JSON, and what a caller is told when that
 * fails. Loads return either a value or a LoadError, so the failure cases check ok() first and
 * then look for the file, field and reason in the message. Settings are parsed from inline text,
 * while assets come from a temporary content folder that is written before Content opens it.
 * Command-line overrides report a refusal as text, with an empty string meaning the value was
 * taken.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "engine/core/curve.h"
#include "engine/core/runtime.h"
#include "engine/reflect/content.h"
#include "engine/reflect/load_error.h"
#include "temp_content.h"

using engine::LoadError;
using engine::ProjectSettings;
using testing::HasSubstr;

TEST(ProjectSettings, ReadsScenesLayersCollisionsStepAndSettings) {
  const ProjectSettings p = *ProjectSettings::FromJson(engine::Json::parse(R"j({
    "scenes": ["Garage", "Level-1"], "layers": ["Default", "", "Projectiles", "", "", "", "", "", "", "PlayerCar", "Zombie"],
    "ignoredCollisions": [["Zombie", "Zombie"], ["Projectiles", "PlayerCar"]], "fixedTimestep": 0.01,
    "qualityLevels": [{"name": "Low", "shadowSize": 512}, {"name": "High"}], "defaultQualityLevel": 1,
    "settings": {"interstitialUnit": "ca-app-pub-1", "reviewDelay": 3}})j"), "project.json");
  EXPECT_EQ(p.scenes(), (std::vector<std::string>{"Garage", "Level-1"}));
  // A layer's index is its position in the list, and empty names still take up a slot: Default is
  // 0, Projectiles 2, PlayerCar 9 and Zombie 10.
  EXPECT_EQ(p.LayerIndex("Zombie"), 10);
  EXPECT_EQ(p.LayerName(9), "PlayerCar");
  EXPECT_FALSE(p.LayersCollide(10, 10));
  // The file lists this pair as Projectiles, PlayerCar, that is 2 and 9. Asking in the opposite
  // order shows that an ignored pair works both ways.
  EXPECT_FALSE(p.LayersCollide(9, 2));
  EXPECT_TRUE(p.LayersCollide(9, 10));
  EXPECT_EQ(p.fixedTimestep(), 0.01);
  EXPECT_EQ(p.qualityLevels()[0].values["shadowSize"], 512);
  EXPECT_EQ(p.GetString("interstitialUnit"), "ca-app-pub-1");
  EXPECT_EQ(p.GetNumber("reviewDelay"), 3.0);
  EXPECT_EQ(p.GetString("missing"), std::nullopt);
}

TEST(ProjectSettings, ErrorsNameTheField) {
  // Apart from the two cases about scenes, every text has a valid scene list, so the error can be
  // pinned on the one field that is wrong.
  const std::pair<const char*, const char*> cases[] = {
      {R"j({"scenes": []})j", "project.json: field 'scenes': expects a list of scene names"},
      {R"j({"scenes": ["A", "A"]})j", "field 'scenes': the scene 'A' is listed twice"},
      {R"j({"scenes": ["A"], "fixedTimestep": 0})j", "field 'fixedTimestep': expects a value from 0.004 to 1, got 0"},
      // Five steps a frame at most: a step this short would stall the game's clock.
      {R"j({"scenes": ["A"], "fixedTimestep": 1e-9})j", "field 'fixedTimestep': expects a value from 0.004 to 1"},
      {R"j({"scenes": ["A"], "fixedTimestep": "fast"})j", "field 'fixedTimestep': expects a number"},
      {R"j({"scenes": ["A"], "ignoredCollisions": [["Sky", "Default"]]})j", "field 'ignoredCollisions': no layer is named \"Sky\""},
      {R"j({"scenes": ["A"], "colour": 1})j", "field 'colour': the project settings have no 'colour'"},
      {R"j({"scenes": ["A"], "qualityLevels": [{"name": "Low"}], "defaultQualityLevel": 3})j", "field 'defaultQualityLevel'"},
  };
  for (const auto& [text, message] : cases) {
    if (const auto loaded = ProjectSettings::FromJson(engine::Json::parse(text), "project.json"); loaded.ok()) {
      ADD_FAILURE() << text;
    } else {
      const engine::LoadError& e = loaded.error();
      EXPECT_THAT(e.what(), HasSubstr(message));
    }
  }
}

// The command line's --set: a setting keeps its type, and a key the project lacks or a text that
// is not of the setting's type is refused with the reason, the setting left as it was.
TEST(ProjectSettings, OverridesTakeTheSettingsOwnType) {
  ProjectSettings p = *ProjectSettings::FromJson(engine::Json::parse(R"j({
    "scenes": ["Garage"], "settings": {"fillRate": 1, "unitId": "house", "offline": false}})j"), "project.json");
  struct Case {
    const char* key;
    const char* text;
    const char* refused;  // empty: taken
  };
  // The cases run in order on the same settings, so accepted values add up: fillRate goes from 1
  // to 0.25 to -3, and unitId from house to 42 to an empty text. The refused cases come after
  // these.
  const Case cases[] = {
      {"fillRate", "0.25", ""},
      {"fillRate", "-3", ""},
      {"unitId", "42", ""},  // a text that looks like a number is still the text
      {"unitId", "", ""},
      {"offline", "true", ""},
      {"fillRate", "abc", "the setting 'fillRate' is a number, not 'abc'"},
      {"fillRate", "0.5x", "is a number"},
      {"fillRate", "", "is a number"},
      {"fillRate", "1e999", "is a number"},
      {"fillRate", "nan", "is a number"},
      {"fillRate", "inf", "is a number"},
      {"offline", "1", "the setting 'offline' is true or false, not '1'"},
      {"offline", "yes", "is true or false"},
      {"fillrate", "0", "the project has no setting 'fillrate'; its settings are: fillRate, offline, unitId"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.text);
    // By the time a case is refused fillRate is -3, so the fallback of -1 would reveal a setting
    // that was lost or changed type.
    const engine::Json before = p.GetNumber("fillRate").value_or(-1);
    const std::string refused = p.Override(c.key, c.text);
    // Needs its own branch: every string contains the empty string, so HasSubstr would accept any
    // refusal here.
    if (*c.refused == '\0') {
      EXPECT_EQ(refused, "");
    } else {
      EXPECT_THAT(refused, HasSubstr(c.refused));
      EXPECT_EQ(p.GetNumber("fillRate").value_or(-1), before.get<double>());
    }
  }
  EXPECT_EQ(p.GetNumber("fillRate"), -3.0);
  EXPECT_EQ(p.GetString("unitId"), "");
  EXPECT_EQ(p.GetString("fillrate"), std::nullopt) << "a refused key is not added";
  // The table's later empty text replaced its 42, so it is set once more to show that digits
  // stored in a text setting are not readable as a number.
  ASSERT_EQ(p.Override("unitId", "42"), "");
  EXPECT_EQ(p.GetString("unitId"), "42");
  EXPECT_EQ(p.GetNumber("unitId"), std::nullopt);
}

TEST(Assets, AreLoadedOnceSharedAndCheckedForTheirKind) {
  engine::Runtime runtime;
  reflect_test::TempContent folder;
  // The first key gives no time and is expected to sit at 0. The curve then runs from 1 at time 0
  // to 3 at time 2, which makes 2 at time 1, and past the last key it stays at 3.
  folder.Write("curves/pitch.json", R"j({"keys": [{"value": 1}, {"time": 2, "value": 3}]})j");
  folder.Write("curves/broken.json", R"j({"keys": [{"time": "late"}]})j");
  std::unique_ptr<engine::Content> contentOwner = *engine::Content::Open(folder.root());
  engine::Content& content = *contentOwner;
  auto a = *content.assets().Load<engine::Curve>("curves/pitch");
  auto b = *content.assets().Load<engine::Curve>("curves/pitch");
  // Equal pointers show that the second load returned the same object instead of parsing the file
  // again.
  EXPECT_EQ(a.get(), b.get());
  EXPECT_FLOAT_EQ(a->Evaluate(1.0f), 2.0f);
  EXPECT_FLOAT_EQ(a->Evaluate(9.0f), 3.0f);
  if (const auto loaded = content.assets().Load<engine::Curve>("curves/broken"); loaded.ok()) {
    ADD_FAILURE();
  } else {
    const engine::LoadError& e = loaded.error();
    // The asset is requested without an extension, but the error names the actual file and the
    // path to the bad value, including its index in the list.
    EXPECT_THAT(e.what(), HasSubstr("curves/broken.json: field 'keys[0].time': expects a number"));
  }
  if (const auto loaded = content.assets().Load<engine::Curve>("meshes/barrel"); loaded.ok()) {
    ADD_FAILURE();
  } else {
    const engine::LoadError& e = loaded.error();
    // Nothing was written under this name, and the message blames the folder rather than a field.
    EXPECT_THAT(e.what(), HasSubstr("is in no asset folder"));
  }
}
