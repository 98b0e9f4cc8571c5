// The results panel's arithmetic without a scene: the run's money at the level's rates, each
// record's verdict (beaten, kept, or set by a first run) with its "+" line, the best progress,
// and the number forms the panel writes.
#include "game/level/run_results.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

using game::RunResults;

// Checks the functions of RunResults by tables: each row holds the input and the expected answer,
// and its text goes into the trace so that a failure names the row. The functions get everything
// as arguments and hand back a value, so no scene or store is set up and the rows do not depend on
// each other. Money comes first, then the records and the best progress, and last the rounding and
// text forms that the amounts and lines are written in.
struct MoneyCase {
  const char* what;
  RunResults::Figures run;
  RunResults::Rates rates;
  RunResults::Money money;
};

// Rates are {time, distance, zombie, airTime}; figures {timer, distance, kills, airTime}.
const MoneyCase kMoneyCases[] = {
    {"the amounts 10.6, 20.7, 30.2 and 5.9 make 67.4: the lines drop their fractions, the total once",
     {1, 41.4f, 2, 1.0f}, {10.6f, 0.5f, 15.1f, 5.9f}, {10, 20, 30, 5, 67}},
    {"fractions that are lost in every line add up in the total", {1, 1.0f, 1, 1.0f}, {0.5f, 0.5f, 0.5f, 0.5f},
     {0, 0, 0, 0, 2}},
    {"no rates, no money", {45, 800.0f, 12, 3.5f}, {}, {0, 0, 0, 0, 0}},
    {"an extra run pays for the seconds it drove", {45, 0.0f, 0, 0.0f}, {2.0f, 0.0f, 0.0f, 0.0f},
     {90, 0, 0, 0, 90}},
    {"a broken rate stops at the end of the range instead of wrapping", {100, 0.0f, 0, 0.0f},
     {1.0e9f, 0.0f, 0.0f, 0.0f}, {2000000000, 0, 0, 0, 2000000000}},
    {"a rate that is not a number pays nothing", {1, 0.0f, 0, 0.0f}, {std::nanf(""), 0.0f, 0.0f, 0.0f},
     {0, 0, 0, 0, 0}},
};

TEST(RunResults, TheMoneyLinesAreTruncatedAloneAndTheTotalOnceAfterAdding) {
  for (const MoneyCase& c : kMoneyCases) {
    SCOPED_TRACE(c.what);
    const RunResults::Money money = RunResults::Count(c.run, c.rates);
    EXPECT_EQ(money.time, c.money.time);
    EXPECT_EQ(money.distance, c.money.distance);
    EXPECT_EQ(money.zombie, c.money.zombie);
    EXPECT_EQ(money.airTime, c.money.airTime);
    EXPECT_EQ(money.total, c.money.total);
  }
}

// Picks the function that Judge calls for a row.
enum class Kind { kTime, kDistance, kKills, kAirTime };

// One shape serves all four records, so whole seconds and kills are held as floats too and Judge
// converts them.
struct RecordCase {
  const char* what;
  Kind kind;
  float best;  // the stored record, 0 when there is none
  float run;
  // Kept apart from store because a first run may create a record without beating anything: 0
  // kills against 0 is stored, yet has no gain to show.
  bool beaten;
  bool store;
  const char* gain;  // the "+" line, when beaten
};

const RecordCase kRecordCases[] = {
    {"a shorter run keeps the time", Kind::kTime, 50.0f, 30.0f, false, false, ""},
    {"an equal time is no record", Kind::kTime, 30.0f, 30.0f, false, false, ""},
    {"a longer run beats the time by the float difference", Kind::kTime, 12.5f, 20.0f, true, true, "+7.5"},
    {"a first run sets the time with its whole value", Kind::kTime, 0.0f, 45.0f, true, true, "+45"},
    {"a first run of no time still creates the record", Kind::kTime, 0.0f, 0.0f, false, true, ""},
    {"57.9 against 57.2: the same whole metres, no record", Kind::kDistance, 57.2f, 57.9f, false, false, ""},
    {"a whole metre more beats the distance by whole metres", Kind::kDistance, 57.2f, 58.1f, true, true, "+1"},
    {"a first run under a metre is stored but shows nothing", Kind::kDistance, 0.0f, 0.5f, false, true, ""},
    {"under a metre against under a metre keeps the record", Kind::kDistance, 0.4f, 0.9f, false, false, ""},
    {"a gain wider than an int is shown whole", Kind::kDistance, -3.0e9f, 3.0e9f, true, true, "+4000000000"},
    {"fewer kills keep the record", Kind::kKills, 9.0f, 4.0f, false, false, ""},
    {"as many kills keep the record", Kind::kKills, 4.0f, 4.0f, false, false, ""},
    {"more kills beat it by the difference", Kind::kKills, 4.0f, 9.0f, true, true, "+5"},
    {"a first run with no kills creates the record", Kind::kKills, 0.0f, 0.0f, false, true, ""},
    {"a first air time shows in full", Kind::kAirTime, 0.0f, 2.2f, true, true, "+2.2"},
    {"less air time keeps the record", Kind::kAirTime, 3.0f, 2.2f, false, false, ""},
    {"more air time beats it by the float difference", Kind::kAirTime, 2.5f, 3.0f, true, true, "+0.5"},
};

// Time takes its best as a float but the run in whole seconds, and kills are whole on both sides;
// the rows hold whole numbers there, so the conversions lose nothing.
RunResults::Record Judge(const RecordCase& c) {
  switch (c.kind) {
    case Kind::kTime: return RunResults::TimeRecord(c.best, int(c.run));
    case Kind::kDistance: return RunResults::DistanceRecord(c.best, c.run);
    case Kind::kKills: return RunResults::KillsRecord(int(c.best), int(c.run));
    case Kind::kAirTime: return RunResults::AirTimeRecord(c.best, c.run);
  }
  // Reached only by a value outside the enumerators, as each of the four cases returns.
  return {};
}

TEST(RunResults, EachRecordIsBeatenKeptOrSetByAFirstRun) {
  for (const RecordCase& c : kRecordCases) {
    SCOPED_TRACE(c.what);
    const RunResults::Record record = Judge(c);
    EXPECT_EQ(record.beaten, c.beaten);
    EXPECT_EQ(record.store, c.store);
    // The gain means something only for a beaten record, so the empty text in the other rows is
    // not compared.
    if (c.beaten) {
      EXPECT_EQ(record.gain, c.gain);
    }
  }
}

// 2147483647 less -2147483648 is 4294967295, which would overflow an int subtraction. It stands
// outside the table because a float cannot hold the largest int exactly.
TEST(RunResults, AKillsGainWiderThanAnIntIsShownWhole) {
  const RunResults::Record record =
      RunResults::KillsRecord(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  EXPECT_TRUE(record.beaten);
  EXPECT_EQ(record.gain, "+4294967295");
}

struct ProgressCase {
  const char* what;
  bool extraLevel;
  // Empty means that no best was ever saved, which is not the same as a saved 0.
  std::optional<float> stored;
  float progress;
  bool store;
  float shown;
};

// The bar shows the best from before the run: 120 against 80 is stored, but 80 is shown. Without a
// best it shows the run's own progress, even -3, which is not stored.
const ProgressCase kProgressCases[] = {
    {"a first run stores its progress and the best bar shows it", false, std::nullopt, 120.0f, true, 120.0f},
    {"a run that went further stores it; the bar shows the old best", false, 80.0f, 120.0f, true, 80.0f},
    {"a run that fell short keeps the best", false, 200.0f, 120.0f, false, 200.0f},
    {"an equal run stores nothing", false, 120.0f, 120.0f, false, 120.0f},
    {"a first run that ended behind its start stores nothing", false, std::nullopt, -3.0f, false, -3.0f},
    {"an extra run leaves a missing best missing", true, std::nullopt, 120.0f, false, 120.0f},
    {"an extra run leaves the best alone", true, 80.0f, 120.0f, false, 80.0f},
};

TEST(RunResults, TheBestProgressIsStoredOnlyByANormalRunThatWentFurther) {
  for (const ProgressCase& c : kProgressCases) {
    SCOPED_TRACE(c.what);
    const RunResults::Progress progress = RunResults::ProgressRecord(c.extraLevel, c.stored, c.progress);
    EXPECT_EQ(progress.store, c.store);
    EXPECT_EQ(progress.shown, c.shown);
  }
}

// 2.25 and 2.75 are exact in binary, so they are true halves: 22.5 tenths go to 22 and 27.5 to 28.
// Rounding halves up would give 2.3 for the first.
TEST(RunResults, AirTimeRoundsHalvesToTheEvenDigit) {
  const struct {
    float in, out;
  } cases[] = {{2.25f, 2.2f}, {2.75f, 2.8f}, {0.04f, 0.0f}, {1.96f, 2.0f}};
  // Tenths such as 2.2 have no exact float, so the comparison allows for the last bits.
  for (const auto& c : cases) EXPECT_FLOAT_EQ(RunResults::RoundAirTime(c.in), c.out) << c.in;
}

TEST(RunResults, NumbersTakeThePanelsForms) {
  const struct {
    float in;
    int truncated;
  } truncations[] = {{67.4f, 67},
                     {57.9f, 57},
                     {-0.5f, 0},
                     {-41.9f, -41},
                     {3.0e9f, 2000000000},
                     {-3.0e9f, -2000000000},
                     {std::numeric_limits<float>::infinity(), 2000000000},
                     {std::nanf(""), 0}};
  // The cut is toward zero, so -41.9 gives -41. Converting an infinity, a NaN or a value beyond
  // int directly is undefined in C++, hence the fixed answers for those rows.
  for (const auto& c : truncations) EXPECT_EQ(RunResults::Truncate(c.in), c.truncated) << c.in;
  const struct {
    float in;
    const char* text;
  } texts[] = {{2.2f, "2.2"}, {45.0f, "45"}, {0.35f, "0.35"}, {7.5f, "7.5"}, {-0.5f, "-0.5"}};
  // The text is the short form of the float: 2.2f is really about 2.20000005, and 45 carries no
  // decimal point.
  for (const auto& c : texts) EXPECT_EQ(RunResults::FloatText(c.in), c.text) << c.in;
}

}  // namespace
