// A car's saved upgrade levels: creating its keys, applying them to the parameters and the shown
// attachments, health on levels above the car's class, and stored levels that no table holds.
#include "game/state/cars_stats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/state/car_health_start.h"
#include "game/state/save_keys.h"
#include "state_test.h"
#include "test_car.h"

namespace game {
namespace {

// Checks the two operations of CarsStats against tables of cases. SetSaveParametrs creates a car's
// level keys in the preference store, and GetSaveParametrs turns the stored levels into parameter
// values, shown attachments and turbo flames. A test usually writes levels under the car's name,
// applies them, then compares the car's fields or the objects' active flags with the expected row.
// The level name in StaticScript also feeds the result, since health shrinks on levels above the
// car's class; the fixture's reset leaves it empty, so health is unscaled unless a test sets it.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// Designated initialisers such as {.armor = 2, .turbo = 1} must follow this declaration order, and
// All fills the fields by position. A field added here but not in All would silently stay 0.
struct Levels {
  int armor = 0, wheels = 0, weapons = 0, turbo = 0, fuel = 0, transmission = 0, engine = 0, brakes = 0;
  static Levels All(int level) { return {level, level, level, level, level, level, level, level}; }
};

class CarsStatsTest : public StateTest {
 protected:
  // The keys are spelled out instead of taken from SaveKeys, so a suffix changed there would leave
  // these levels unread and the value tests failing.
  void Store(const std::string& car, const Levels& l) {
    store_.SetInt(car + "Armor", l.armor);
    store_.SetInt(car + "Wheels", l.wheels);
    store_.SetInt(car + "Weapons", l.weapons);
    store_.SetInt(car + "Turbo", l.turbo);
    store_.SetInt(car + "Fuel", l.fuel);
    store_.SetInt(car + "Transmission", l.transmission);
    store_.SetInt(car + "Engine", l.engine);
    store_.SetInt(car + "wheelBreakTorqueLevel", l.brakes);
  }
  // Gathers the integer entries alone; values of other types are skipped. Comparing the whole map
  // makes an unexpected extra key fail as surely as a missing one.
  std::map<std::string, std::int32_t> Ints() const {
    std::map<std::string, std::int32_t> ints;
    for (const auto& [key, value] : store_.entries())
      if (const auto* i = std::get_if<std::int32_t>(&value)) ints[key] = *i;
    return ints;
  }

  // Built after StateTest's constructor has run, so the runtime exists and the test's own store is
  // installed by then.
  test::TestCar car_ = test::MakeCar("Car1");
};

// ---- creating the keys ----

struct CreateCase {
  const char* what;
  std::map<std::string, std::int32_t> before;
  std::map<std::string, std::int32_t> after;
};

// Must stay above kCreateCases, which copies it during initialisation; objects in one file are
// initialised in the order they are defined.
const std::map<std::string, std::int32_t> kFreshCar = {
    {"Car1Wheels", 0}, {"Car1Weapons", 0},      {"Car1Armor", 0},
    {"Car1Fuel", 0},   {"Car1Transmission", 0}, {"Car1Engine", 0},
    {"Car1wheelBreakTorqueLevel", 0},           {"Car1Turbo", 0},
};

// Car1Engine alone decides whether anything is created. In the second row six keys stay missing
// because it exists; in the third, Car2Engine belongs to another car and does not count.
const CreateCase kCreateCases[] = {
    {"a fresh store gets all eight at 0", {}, kFreshCar},
    {"an existing Engine key leaves everything alone, even missing keys",
     {{"Car1Engine", 2}, {"Car1Armor", 1}},
     {{"Car1Engine", 2}, {"Car1Armor", 1}}},
    {"without Engine the missing keys are created and the others kept",
     {{"Car1Wheels", 3}, {"Car2Engine", 4}},
     {{"Car1Wheels", 3}, {"Car1Weapons", 0}, {"Car1Armor", 0}, {"Car1Fuel", 0}, {"Car1Transmission", 0},
      {"Car1Engine", 0}, {"Car1wheelBreakTorqueLevel", 0}, {"Car1Turbo", 0}, {"Car2Engine", 4}}},
};

TEST_F(CarsStatsTest, SetSaveParametrsCreatesTheUpgradeKeysOnceAndNeverOverwrites) {
  for (const CreateCase& c : kCreateCases) {
    SCOPED_TRACE(c.what);
    store_.DeleteAll();
    for (const auto& [key, value] : c.before) store_.SetInt(key, value);
    car_.stats->SetSaveParametrs();
    EXPECT_EQ(Ints(), c.after);
    // Every row has Car1Engine by now, so this pass takes the path that leaves the store alone.
    car_.stats->SetSaveParametrs();
    EXPECT_EQ(Ints(), c.after) << "a second pass changes nothing";
  }
  // The order they are written in, which the upgrade panel shares.
  const std::vector<std::string_view> order(SaveKeys::kUpgradeSuffixes.begin(), SaveKeys::kUpgradeSuffixes.end());
  EXPECT_EQ(order, (std::vector<std::string_view>{"Wheels", "Weapons", "Armor", "Fuel", "Transmission", "Engine",
                                                  "wheelBreakTorqueLevel", "Turbo"}));
}

TEST_F(CarsStatsTest, ACarInstanceUsesItsTemplatesKeysAndFormsNoneWithClone) {
  for (const char* name : {"Car1", "Car1(Clone)", "Car1(Clone)(Clone)"}) {
    SCOPED_TRACE(name);
    store_.DeleteAll();
    car_.root->SetName(name);
    car_.stats->SetSaveParametrs();
    EXPECT_EQ(Ints(), kFreshCar);
    // Reading must resolve the same key as creating: engine level 2 picks the third torque of {50,
    // 60, 70, 80, 90}, which is 70. A key formed with the suffix would read as level 0 and give
    // 50.
    store_.SetInt("Car1Engine", 2);
    car_.stats->GetSaveParametrs();
    EXPECT_EQ(car_.stats->wheelTorque, 70);
    for (const auto& [key, value] : store_.entries()) EXPECT_EQ(key.find("(Clone)"), std::string::npos) << key;
  }
}

// ---- applying the levels ----

struct ValueCase {
  int level;  // stored for every upgrade
  int hP;
  float fuel, turboTime;
  int wheelSpeed, wheelTorque;
  float wheelBreakTorque;
};

// hP has six entries but armour stops at 3; fuel and turbo have three entries, transmission four,
// engine five, brakes two.
const ValueCase kValueCases[] = {
    {0, 1000, 10, 1, 100, 50, 5},      {1, 1100, 20, 2, 200, 60, 6},      {2, 1200, 30, 3, 300, 70, 6},
    {99, 1300, 30, 3, 400, 90, 6},     {kMax, 1300, 30, 3, 400, 90, 6},   {-5, 1000, 10, 1, 100, 50, 5},
    {kMin, 1000, 10, 1, 100, 50, 5},
};

// One car goes through all the rows, so the parameters must also come back down: hP is 1300 at the
// largest level and 1000 again at -5. Exact float comparison works because the values are table
// entries taken without arithmetic.
TEST_F(CarsStatsTest, EachParameterTakesItsTablesEntryAtTheLevelOrTheNearestEntry) {
  for (const ValueCase& c : kValueCases) {
    SCOPED_TRACE(c.level);
    Store("Car1", Levels::All(c.level));
    car_.stats->GetSaveParametrs();
    EXPECT_EQ(car_.stats->hP, c.hP);
    EXPECT_EQ(car_.stats->fuel, c.fuel);
    EXPECT_EQ(car_.stats->turboTime, c.turboTime);
    EXPECT_EQ(car_.stats->wheelSpeed, c.wheelSpeed);
    EXPECT_EQ(car_.stats->wheelTorque, c.wheelTorque);
    EXPECT_EQ(car_.stats->wheelBreakTorque, c.wheelBreakTorque);
  }
}

TEST_F(CarsStatsTest, AnAbsentKeyIsLevelZero) {
  // Nothing has created the keys here. MakeCar leaves all three wheel sets active, so the expected
  // flags also prove that sets 1 and 2 were hidden.
  car_.stats->GetSaveParametrs();
  EXPECT_EQ(car_.stats->hP, 1000);
  EXPECT_EQ(car_.stats->wheelTorque, 50);
  EXPECT_EQ(car_.Shown(car_.wheelSets), (std::vector<bool>{true, false, false}));
}

struct ShowCase {
  const char* what;
  Levels levels;
  std::vector<bool> plates, wheels, weapons;
  bool turbo;
  std::size_t flames;
};

// Armour and weapon levels are counts, while the wheels level is an index. Armour 2 shows plates 0
// and 1, but wheels 1 shows set 1 alone. A negative wheels level falls back to set 0, whereas one
// past the last set is not pulled back and shows none.
const ShowCase kShowCases[] = {
    {"all levels 0: the base wheels only", {}, {0, 0, 0, 0}, {1, 0, 0}, {0, 0, 0}, false, 0},
    {"weapons level 5 with three weapons shows the three", {.weapons = 5}, {0, 0, 0, 0}, {1, 0, 0}, {1, 1, 1}, false, 0},
    {"wheels level equal to the number of sets hides every set", {.wheels = 3}, {0, 0, 0, 0}, {0, 0, 0}, {0, 0, 0}, false, 0},
    {"armour 2, wheels 1, weapons 1", {.armor = 2, .wheels = 1, .weapons = 1}, {1, 1, 0, 0}, {0, 1, 0}, {1, 0, 0}, false, 0},
    {"armour above 3 shows three plates", {.armor = 7}, {1, 1, 1, 0}, {1, 0, 0}, {0, 0, 0}, false, 0},
    {"a turbo level shows the turbo and gathers its flames", {.turbo = 1}, {0, 0, 0, 0}, {1, 0, 0}, {0, 0, 0}, true, 2},
    {"negative levels show the base car", Levels::All(-4), {0, 0, 0, 0}, {1, 0, 0}, {0, 0, 0}, false, 0},
    {"the largest levels", Levels::All(kMax), {1, 1, 1, 0}, {0, 0, 0}, {1, 1, 1}, true, 2},
    {"the most negative levels", Levels::All(kMin), {0, 0, 0, 0}, {1, 0, 0}, {0, 0, 0}, false, 0},
};

TEST_F(CarsStatsTest, TheLevelsDecideWhichAttachmentsAreShown) {
  for (const ShowCase& c : kShowCases) {
    SCOPED_TRACE(c.what);
    // Each row needs a fresh car, because applying levels does not hide a plate that is already
    // shown; plates from the armour rows would otherwise leak into the later ones.
    test::TestCar car = test::MakeCar("Car1");
    Store("Car1", c.levels);
    car.stats->GetSaveParametrs();
    EXPECT_EQ(car.Shown(car.plates), c.plates);
    EXPECT_EQ(car.Shown(car.wheelSets), c.wheels);
    EXPECT_EQ(car.Shown(car.weapons), c.weapons);
    EXPECT_EQ(car.turbo->activeSelf(), c.turbo);
    // Stops the test on a wrong size, before the loop below could index past the end.
    ASSERT_EQ(car.stats->turboParticle.size(), c.flames);
    for (std::size_t i = 0; i < c.flames; ++i) EXPECT_EQ(car.stats->turboParticle[i].get(), car.flames[i]);
    engine::Object::DestroyImmediate(car.root);
  }
}

TEST_F(CarsStatsTest, ApplyingAgainGathersTheFlamesAfreshAndHidesNoPlate) {
  Store("Car1", {.armor = 2, .turbo = 1});
  car_.stats->GetSaveParametrs();
  car_.stats->GetSaveParametrs();
  // A list that was only appended to would hold four flames after the second call.
  EXPECT_EQ(car_.stats->turboParticle.size(), 2u);
  // The display car keeps what it showed: a plate shown by the scene stays shown.
  car_.plates[3]->SetActive(true);
  car_.stats->GetSaveParametrs();
  EXPECT_EQ(car_.Shown(car_.plates), (std::vector<bool>{true, true, false, true}));
}

TEST_F(CarsStatsTest, AnEmptyTableLeavesItsParameterAlone) {
  car_.stats->fuelLevels.clear();
  car_.stats->wheelsObj.clear();
  // 7.5 is in no fuel table, so finding it afterwards shows that the field was not written.
  car_.stats->fuel = 7.5f;
  Store("Car1", Levels::All(1));
  car_.stats->GetSaveParametrs();
  EXPECT_EQ(car_.stats->fuel, 7.5f);
  EXPECT_EQ(car_.stats->wheelTorque, 60) << "the other tables still apply";
}

TEST_F(CarsStatsTest, ABrokenStoredLevelIsReportedOncePerCarAndKey) {
  // Reports are remembered per car and key, and other tests store levels out of range for Car1. A
  // name of its own keeps this count independent of the order in which tests run.
  test::TestCar car = test::MakeCar("ReportedCar");
  Store("ReportedCar", {.engine = 9, .brakes = 9});
  engine::LogCapture log;
  for (int i = 0; i < 3; ++i) car.stats->GetSaveParametrs();
  auto count = [&](std::string_view part) {
    std::size_t n = 0;
    for (std::size_t at = log.text().find(part); at != std::string::npos; at = log.text().find(part, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("ReportedCarEngine is 9"), 1u) << log.text();
  EXPECT_EQ(count("ReportedCarwheelBreakTorqueLevel is 9"), 1u) << log.text();
}

// ---- health by the level's class ----

struct ClassCase {
  const char* level;
  int carForLevel;
  int hP;  // from 1000
};

// Above the class the factor is 0.9 minus a twelfth for each level of difference, never below 0.3.
// Level-9 against class 2 gives 0.9 - 7/12, about 0.3167, hence 316. In the last row the
// difference is 2147483652, too large for a 32-bit int, and the result must still be the floor.
const ClassCase kClassCases[] = {
    {"", 2, 1000},           // the garage
    {"Level-1", 2, 1000},    // below the car's class
    {"Level-2", 2, 1000},    // at it
    {"Level-3", 2, 816},     // one above: 0.9 - 1/12
    {"Level-5", 2, 650},     // three above: 0.65
    {"Level-8", 2, 399},     // six above: just under 0.4 in floats, truncated
    {"Level-9", 2, 316},     // seven above: about 0.32
    {"Level-10", 2, 300},    // eight above: 0.23 would be less than the floor
    {"Level-40", 2, 300},
    {"Level-5E", 2, 1000},   // an extra level is not scaled
    {"Level-", 2, 1000},     // no number: nothing to compare with
    {"Level-x", 2, 1000},
    {"Level-2147483647", -5, 300},
};

TEST_F(CarsStatsTest, HealthShrinksOnLevelsAboveTheCarsClass) {
  for (const ClassCase& c : kClassCases) {
    SCOPED_TRACE(c.level);
    StaticScript::curLevelName = c.level;
    car_.stats->carForLevel = c.carForLevel;
    car_.stats->GetSaveParametrs();
    EXPECT_EQ(car_.stats->hP, c.hP);
    // Scaling the already scaled value would show here: on Level-3 the 816 would shrink again to
    // 666.
    car_.stats->GetSaveParametrs();
    EXPECT_EQ(car_.stats->hP, c.hP) << "applying again starts from the table, not from the scaled health";
  }
}

// The car's health starts from what CarsStats has applied, after both of its operations.
class CountingHealth : public CarHealthStart {
 public:
  // Copies hP at the moment of the call, so a start that came before the levels were applied would
  // leave the old value in the list.
  void StartGame() override { hpSeen.push_back(GetComponent<CarsStats>()->hP); }
  std::vector<int> hpSeen;
};

TEST_F(CarsStatsTest, TheHealthStartsAfterTheKeysAreMadeAndAfterTheLevelsAreApplied) {
  CountingHealth* health = car_.root->AddComponent<CountingHealth>();
  car_.stats->SetSaveParametrs();
  ASSERT_EQ(health->hpSeen.size(), 1u);
  Store("Car1", Levels::All(2));
  car_.stats->GetSaveParametrs();
  // Exactly one start per operation; the check also guards the index below. Level 2 gives 1200,
  // unscaled because no level is being played.
  ASSERT_EQ(health->hpSeen.size(), 2u);
  EXPECT_EQ(health->hpSeen[1], car_.stats->hPLevels[2]) << "the applied health, not the template's";
}

}  // namespace
}  // namespace game
