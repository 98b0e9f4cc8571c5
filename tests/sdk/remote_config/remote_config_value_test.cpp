#include "sdk/remote_config/remote_config_value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace sdk {
namespace {

// The game reads the interstitial counter as a double whatever form the configuration gave it in.
TEST(RemoteConfigValueTest, ReadsAsADouble) {
  struct Case {
    const char* name;
    RemoteConfigValue value;
    double expected;
  };
  const Case cases[] = {
      {"nothing set", RemoteConfigValue(), 0.0},
      {"int", 5, 5.0},
      {"int64 max", std::numeric_limits<std::int64_t>::max(), 9223372036854775807.0},
      {"fraction", 2.5, 2.5},
      {"true", true, 1.0},
      {"false", false, 0.0},
      {"number text", "3", 3.0},
      {"fraction text", "2.75", 2.75},
      {"spaced", " 4 ", 4.0},
      {"negative", "-1e2", -100.0},
      {"word", "five", 0.0},
      {"number then word", "5 cars", 0.0},
      {"empty", "", 0.0},
      {"comma decimal", "2,5", 0.0},
      {"nan", "nan", 0.0},
      {"inf", "inf", 0.0},
      {"too big", "1e400", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.DoubleValue(), c.expected);
  }
}

TEST(RemoteConfigValueTest, AStringLiteralIsTextNotAFlag) {
  const RemoteConfigValue value = "true";
  EXPECT_TRUE(std::holds_alternative<std::string>(value.data()));
  EXPECT_EQ(value.StringValue(), "true");
  EXPECT_EQ(RemoteConfigValue(2.5).StringValue(), "2.5");
  EXPECT_EQ(RemoteConfigValue(5).StringValue(), "5");
}

}  // namespace
}  // namespace sdk
