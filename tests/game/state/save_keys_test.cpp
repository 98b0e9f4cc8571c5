// The names of the saved keys: a car instance in a level forms exactly the keys of its template,
// and an extra level keeps its records under its base level.
#include "game/state/save_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace game {
namespace {

struct NameCase {
  const char* objectName;
  const char* carName;
};

const NameCase kNames[] = {
    {"Car1", "Car1"},
    {"Car1(Clone)", "Car1"},
    {"Car1(Clone)(Clone)", "Car1"},
    {"(Clone)Car1", "Car1"},
    {"Ca(Clone)r1", "Car1"},
    {"((Clone)Clone)Car1", "Car1"},  // removing the inner one joins an outer one
    {"Car1(clone)", "Car1(clone)"},  // only the engine's own suffix is a copy's mark
    {"", ""},
};

TEST(SaveKeys, NoCarKeyIsEverFormedWithCloneInIt) {
  constexpr std::string_view kOtherSuffixes[] = {SaveKeys::kOpen, SaveKeys::kParts, SaveKeys::kMaterial};
  for (const NameCase& c : kNames) {
    SCOPED_TRACE(c.objectName);
    EXPECT_EQ(SaveKeys::CarName(c.objectName), c.carName);
    auto check = [&](std::string_view suffix) {
      EXPECT_EQ(SaveKeys::CarKey(c.objectName, suffix), std::string(c.carName) + std::string(suffix));
    };
    for (std::string_view suffix : SaveKeys::kUpgradeSuffixes) check(suffix);
    for (std::string_view suffix : kOtherSuffixes) check(suffix);
    EXPECT_EQ(SaveKeys::AttachmentKey(c.objectName, "Armor1(Clone)"), std::string(c.carName) + "Armor1");
  }
}

TEST(SaveKeys, AnAttachmentKeyIsTheParentsNameThenItsOwn) {
  EXPECT_EQ(SaveKeys::AttachmentKey("Car1", "Armor1"), "Car1Armor1");
  EXPECT_EQ(SaveKeys::AttachmentKey("", "Turbo"), "Turbo");
}

struct LevelCase {
  const char* level;
  const char* base;
  bool extra;
};

const LevelCase kLevels[] = {
    {"Level-3", "Level-3", false},
    {"Level-3E", "Level-3", true},
    {"Level-12E", "Level-12", true},
    {"", "", false},
};

TEST(SaveKeys, AnExtraLevelRecordsUnderItsBaseLevel) {
  constexpr std::string_view kPrefixes[] = {SaveKeys::kMaxRecord, SaveKeys::kTime, SaveKeys::kDistance,
                                            SaveKeys::kKillZombies, SaveKeys::kAirTime};
  for (const LevelCase& c : kLevels) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(SaveKeys::IsExtraLevel(c.level), c.extra);
    EXPECT_EQ(SaveKeys::BaseLevelName(c.level), c.base);
    EXPECT_EQ(SaveKeys::FinishedLevelKey(c.level), c.base);
    for (std::string_view prefix : kPrefixes) EXPECT_EQ(SaveKeys::LevelKey(prefix, c.level), std::string(prefix) + c.base);
  }
  EXPECT_EQ(SaveKeys::LevelKey(SaveKeys::kMaxRecord, "Level-3E"), "MaxRecordLevel-3");
}

TEST(SaveKeys, ATutorialIsMarkedByItsFirstStage) {
  EXPECT_EQ(SaveKeys::TutorialKey("Tutorial-1,Tutorial-2,Tutorial-3"), "Tutorial-1");
  EXPECT_EQ(SaveKeys::TutorialKey("Tutorial-4"), "Tutorial-4");
}

}  // namespace
}  // namespace game
