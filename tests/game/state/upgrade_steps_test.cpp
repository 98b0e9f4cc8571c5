/*
 * Checks how the table of upgrade step counts is loaded from cars/upgrades.json. One test opens
 * the default content root and reads the table through Current(); the other writes JSON texts to a
 * temporary data directory and loads each through its own registry. Bad input must come back as a
 * load error naming the file, the field and the reason.
 */
#include "game/state/upgrade_steps.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/temp_data_dir.h"
#include "engine/reflect/asset_registry.h"
#include "engine/reflect/content.h"

using testing::HasSubstr;

namespace {

// Holds the inside of the "steps" object without braces and without "Turbo", so a case can append
// its own Turbo value or leave the field missing.
constexpr const char* kValidSteps =
    R"("Wheels": 2, "Weapons": 3, "Armor": 3, "Fuel": 4, "Transmission": 5, "Engine": 5, "wheelBreakTorqueLevel": 4)";

engine::LoadResult<std::shared_ptr<const game::UpgradeSteps>> ReadSteps(const std::string& text) {
  engine::TempDataDir dir;
  std::filesystem::create_directories(dir.path() / "cars");
  // The stream is a temporary, destroyed at the end of this statement, so the text is flushed and
  // closed before the registry reads it.
  std::ofstream(dir.path() / "cars" / "upgrades.json") << text;
  engine::AssetRegistry registry{engine::ContentDirectory(dir.path())};
  return registry.Load<game::UpgradeSteps>(game::UpgradeSteps::kAssetPath);
}

}  // namespace

TEST(UpgradeSteps, TheShippedFileGivesEveryUpgradeItsStepsAndTheCars) {
  auto content = engine::Content::Open(engine::Content::DefaultRoot());
  ASSERT_TRUE(content.ok()) << content.error().what();
  const std::shared_ptr<const game::UpgradeSteps> steps = game::UpgradeSteps::Current();
  ASSERT_NE(steps, nullptr);
  for (std::string_view name : game::UpgradeSteps::Names()) EXPECT_GE(steps->StepsOf(name), 1) << name;
  EXPECT_EQ(steps->StepsOf("Armor"), 3);
  // A name outside the table yields 0 steps, while every listed name has at least 1.
  EXPECT_EQ(steps->StepsOf("Paint"), 0);
  EXPECT_FALSE(steps->cars.empty());
}

TEST(UpgradeSteps, DamagedFilesAreLoadErrorsAtTheField) {
  const std::string steps = kValidSteps;
  // Numbers such as 1e999 exceed the range of a double, so they fail as invalid JSON before the 1
  // to 20 check. With only Armor given, the missing Wheels is reported although Armor 4 is also
  // out of range.
  const struct {
    std::string text;
    const char* field;
    const char* message;
  } cases[] = {
      {R"({"steps": {)" + steps + R"(}, "cars": ["Car1"]})", "steps.Turbo", "is missing"},
      {R"({"steps": {)" + steps + R"(, "Turbo": 0}, "cars": ["Car1"]})", "steps.Turbo", "is from 1 to 20"},
      {R"({"steps": {)" + steps + R"(, "Turbo": 1e999}, "cars": ["Car1"]})", "steps.Turbo", "not valid JSON"},
      {R"({"steps": {)" + steps + R"(, "Turbo": 55e774}, "cars": ["Car1"]})", "steps.Turbo", "not valid JSON"},
      {R"({"steps": {)" + steps + R"(, "Turbo": "four"}, "cars": ["Car1"]})", "steps.Turbo", ""},
      {R"({"steps": {)" + steps + R"(, "Turbo": 4, "Paint": 2}, "cars": ["Car1"]})", "steps.Paint", "no field 'Paint'"},
      {R"({"steps": {"Armor": 4}, "cars": ["Car1"]})", "steps.Wheels", "is missing"},
      {R"({"steps": {)" + steps + R"(, "Turbo": 4}, "cars": []})", "cars", "is a list of car template names"},
      {R"({"steps": {)" + steps + R"(, "Turbo": 4}, "cars": [""]})", "cars", "holds names"},
      {R"({"steps": {)" + steps + R"(, "Turbo": 4}, "cars": "Car1"})", "cars", "expects a list"},
      {R"({"steps": {)" + steps, "steps.wheelBreakTorqueLevel", "not valid JSON"},  // cut off after the last count
      {R"(["Car1"])", "", "JSON object"},
  };
  for (const auto& c : cases) {
    const auto read = ReadSteps(c.text);
    // Must be fatal: the checks below read error(), which needs a failed load.
    ASSERT_FALSE(read.ok()) << c.text;
    EXPECT_EQ(read.error().file(), "cars/upgrades.json") << c.text;
    EXPECT_THAT(read.error().field(), HasSubstr(c.field)) << read.error().what();
    EXPECT_THAT(read.error().message(), HasSubstr(c.message)) << read.error().what();
  }
  // Written out in full because kValidSteps already holds Armor 3; 4 is one above Armor's own
  // limit.
  const auto tooMuchArmour = ReadSteps(R"({"steps": {"Wheels": 2, "Weapons": 3, "Armor": 4, "Fuel": 4, "Transmission": 5,
                                       "Engine": 5, "wheelBreakTorqueLevel": 4, "Turbo": 4}, "cars": ["Car1"]})");
  ASSERT_FALSE(tooMuchArmour.ok());
  EXPECT_EQ(tooMuchArmour.error().field(), "steps.Armor");
  EXPECT_THAT(tooMuchArmour.error().message(), HasSubstr("is from 1 to 3"));
  // The same fragment with Turbo 4 loads, so the failures above come from what each case changed.
  const auto good = ReadSteps(R"({"steps": {)" + steps + R"(, "Turbo": 4}, "cars": ["Car1", "Car2"]})");
  ASSERT_TRUE(good.ok()) << good.error().what();
  EXPECT_EQ((*good)->StepsOf("Turbo"), 4);
  EXPECT_EQ((*good)->cars, (std::vector<std::string>{"Car1", "Car2"}));
}
