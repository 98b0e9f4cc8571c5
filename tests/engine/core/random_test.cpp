// The seeded draws everything random in the game rests on: a zombie spawn point's 0-to-99 draw,
// a pickup's place, a music track. Each integer range gives every value it promises, ends
// included or excluded as its name says, about equally often.
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>

namespace {

struct RangeCase {
  const char* what;
  int low;
  int high;        // excluded by Range, included by RangeInclusive
  bool inclusive;
};

const RangeCase kRanges[] = {
    {"a spawn point's draw: 0 up to but excluding 100", 0, 100, false},
    {"two values, the top one excluded", 0, 2, false},
    {"across zero", -3, 4, false},
    {"a range of one value", 7, 8, false},
    {"a die, both ends included", 1, 6, true},
    {"across zero, both ends included", -5, 5, true},
    {"a single value, included", 4, 4, true},
};

TEST(Random, EveryValueOfARangeComesUpAboutEquallyOften) {
  constexpr int kPerValue = 4000;
  for (const RangeCase& c : kRanges) {
    SCOPED_TRACE(c.what);
    engine::Random random(20240611);
    const int top = c.inclusive ? c.high : c.high - 1;
    const int values = top - c.low + 1;
    std::map<int, int> seen;
    for (int i = 0; i < kPerValue * values; ++i)
      ++seen[c.inclusive ? random.RangeInclusive(c.low, c.high) : random.Range(c.low, c.high)];
    EXPECT_EQ(seen.begin()->first, c.low);
    EXPECT_EQ(seen.rbegin()->first, top) << "the top of the range";
    EXPECT_EQ(int(seen.size()), values);
    // Within 10 % of an equal share: six standard deviations at this many draws.
    for (const auto& [value, count] : seen) EXPECT_NEAR(count, kPerValue, kPerValue / 10) << value;
  }
}

TEST(Random, ASpawnPointsDrawIsAboveFiftyFortyNineTimesInAHundred) {
  engine::Random random(77);
  constexpr int kDraws = 200000;
  int above = 0;
  for (int i = 0; i < kDraws; ++i) above += random.Range(0, 100) > 50 ? 1 : 0;
  // 49 of the 100 values; a draw that missed 99 would give 48 in 99 (0.485).
  EXPECT_NEAR(double(above) / kDraws, 0.49, 0.003);
}

TEST(Random, EmptyAndWidestRangesHold) {
  engine::Random random(5);
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, 3), 5);
  EXPECT_EQ(random.RangeInclusive(4, 2), 4);
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  int negative = 0;
  for (int i = 0; i < 10000; ++i) {
    const int exclusive = random.Range(kMin, kMax);
    EXPECT_LT(exclusive, kMax);
    negative += random.RangeInclusive(kMin, kMax) < 0 ? 1 : 0;
  }
  EXPECT_NEAR(negative, 5000, 300) << "the whole int range, both halves";
}

}  // namespace
