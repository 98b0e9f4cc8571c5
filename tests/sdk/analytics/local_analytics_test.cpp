#include "sdk/analytics/local_analytics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/prefs/forked_run.h"
#include "sdk/analytics/temp_data_dir.h"

namespace sdk {
namespace {

using Json = nlohmann::json;
using ::testing::HasSubstr;
using ::testing::Not;

// 2024-02-29 23:59:58.123 UTC, a leap day one second and a bit before midnight.
constexpr std::int64_t kLeapDayMs = 1709251198123;

class LocalAnalyticsTest : public ::testing::Test {
 protected:
  LocalAnalytics::Clock FixedClock() {
    return [this] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(clockMs_)); };
  }
  std::vector<Json> ReadEvents() const {
    std::vector<Json> events;
    for (const std::string& line : TempDataDir::Lines(dir_.path() / LocalAnalytics::kFileName)) {
      events.push_back(Json::parse(line));
    }
    return events;
  }
  std::filesystem::path File() const { return dir_.path() / LocalAnalytics::kFileName; }

  TempDataDir dir_;
  std::int64_t clockMs_ = kLeapDayMs;
};

// The three call forms the game uses, as one line each: the event, its parameters in the order given
// with their types (an integral double stays a double), a running number and the time.
TEST_F(LocalAnalyticsTest, WritesEachEventAsOneJsonLineWithTypedParametersInOrder) {
  LocalAnalytics analytics(dir_.path(), FixedClock());
  analytics.LogEvent("CloseADSPanel");
  analytics.LogEvent(Analytics::kEventLevelEnd, {Analytics::kParameterLevelName, "Level-3"});
  clockMs_ += 2000;
  analytics.LogEvent("AttemptLevel", {{Analytics::kParameterLevelName, "Level-3"},
                                      {"Timer", 93},
                                      {"TotalMoney", std::numeric_limits<std::int64_t>::min()},
                                      {"AirTime", 2.25f},
                                      {"avgFps", 60.0},
                                      {"ExtraLevel", "False"}});

  const std::vector<Json> events = ReadEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0], Json::parse(R"({"seq":1,"time":"2024-02-29T23:59:58.123Z","event":"CloseADSPanel","parameters":[]})"));
  EXPECT_EQ(events[1], Json::parse(R"({"seq":2,"time":"2024-02-29T23:59:58.123Z","event":"level_end",
      "parameters":[{"name":"level_name","type":"string","value":"Level-3"}]})"));
  EXPECT_EQ(events[2]["seq"], 3);
  EXPECT_EQ(events[2]["time"], "2024-03-01T00:00:00.123Z");
  const Json& parameters = events[2]["parameters"];
  ASSERT_EQ(parameters.size(), 6u);
  const char* expectedOrder[] = {"level_name", "Timer", "TotalMoney", "AirTime", "avgFps", "ExtraLevel"};
  const char* expectedTypes[] = {"string", "int", "int", "double", "double", "string"};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(parameters[i]["name"], expectedOrder[i]);
    EXPECT_EQ(parameters[i]["type"], expectedTypes[i]);
  }
  EXPECT_TRUE(parameters[1]["value"].is_number_integer());
  EXPECT_EQ(parameters[1]["value"].get<std::int64_t>(), 93);
  EXPECT_EQ(parameters[2]["value"].get<std::int64_t>(), std::numeric_limits<std::int64_t>::min());
  EXPECT_TRUE(parameters[3]["value"].is_number_float());
  EXPECT_EQ(parameters[3]["value"].get<double>(), 2.25);
  EXPECT_TRUE(parameters[4]["value"].is_number_float());
  EXPECT_EQ(parameters[5]["value"], "False");
}

// Every run appends to the same file; nothing earlier is lost and the numbering carries on.
TEST_F(LocalAnalyticsTest, KeepsEarlierLinesAcrossRestartsAndNumbersOn) {
  {
    LocalAnalytics first(dir_.path(), FixedClock());
    first.LogEvent(Analytics::kEventLevelStart, {Analytics::kParameterLevelName, "Level-1"});
    first.LogEvent(Analytics::kEventLevelEnd, {Analytics::kParameterLevelName, "Level-1"});
  }
  {
    LocalAnalytics second(dir_.path(), FixedClock());
    second.LogEvent(Analytics::kEventEarnVirtualCurrency,
                    {{Analytics::kParameterVirtualCurrencyName, "Money"}, {Analytics::kParameterValue, 200}});
    EXPECT_EQ(second.nextSequence(), 4u);
  }
  const std::vector<Json> events = ReadEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0]["event"], "level_start");
  EXPECT_EQ(events[1]["event"], "level_end");
  EXPECT_EQ(events[2]["event"], "earn_virtual_currency");
  for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i]["seq"], i + 1);
}

// A run that died in the middle of a line left it torn: it stays (the file is never rewritten), the next
// event starts on a line of its own, and numbering follows the last line that reads back.
TEST_F(LocalAnalyticsTest, ATornLastLineStaysAndTheNextEventStartsOnItsOwnLine) {
  const std::string earlier = R"({"seq":41,"time":"x","event":"Upgrade","parameters":[]})";
  TempDataDir::Write(File(), earlier + "\n" + R"({"seq":42,"time":"x","ev)");
  LocalAnalytics analytics(dir_.path(), FixedClock());
  analytics.LogEvent("OpenSettings");

  const std::vector<std::string> lines = TempDataDir::Lines(File());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], earlier);
  EXPECT_EQ(lines[1], R"({"seq":42,"time":"x","ev)");
  const Json added = Json::parse(lines[2]);
  EXPECT_EQ(added["event"], "OpenSettings");
  EXPECT_EQ(added["seq"], 42);
}

TEST_F(LocalAnalyticsTest, CollectionOffWritesNothingAndOnAgainWrites) {
  LocalAnalytics analytics(dir_.path(), FixedClock());
  EXPECT_TRUE(analytics.analyticsCollectionEnabled());
  // The game switches collection from the dependency check's thread.
  std::thread([&] { analytics.SetAnalyticsCollectionEnabled(false); }).join();
  analytics.LogEvent("OpenUpgradePanel");
  analytics.LogEvent("Upgrade", {"CarName", "Car1"});
  EXPECT_FALSE(std::filesystem::exists(File()));

  analytics.SetAnalyticsCollectionEnabled(true);
  analytics.LogEvent("NotMoney");
  const std::vector<Json> events = ReadEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["event"], "NotMoney");
  EXPECT_EQ(events[0]["seq"], 1);
}

int Count(const std::string& text, std::string_view part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// A full disk (here /dev/full behind the file's name) or a missing folder costs the events, not the
// game, and says so once rather than at every event.
TEST_F(LocalAnalyticsTest, AFileThatCannotBeWrittenIsLoggedOnceAndNeverThrows) {
  enum class Trouble { kFullDisk, kDevice, kMissingFolder };
  struct Case {
    const char* name;
    Trouble trouble;
  };
  for (const Case& c : {Case{"full disk", Trouble::kFullDisk}, Case{"a device in its place", Trouble::kDevice},
                        Case{"missing folder", Trouble::kMissingFolder}}) {
    SCOPED_TRACE(c.name);
    TempDataDir dir;
    std::filesystem::path dataDir = dir.path();
    if (c.trouble == Trouble::kDevice) {
      std::filesystem::create_symlink("/dev/full", dataDir / LocalAnalytics::kFileName);
    } else if (c.trouble == Trouble::kMissingFolder) {
      dataDir /= "not-made";
    }
    // In a child, so that the file size limit standing in for a full disk ends with it.
    const std::string report = engine::ForkedRun::Within(10, [&] {
      if (c.trouble == Trouble::kFullDisk) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, 0};
        if (::setrlimit(RLIMIT_FSIZE, &none) != 0) return std::string("cannot limit the file size");
      }
      engine::LogCapture log;
      LocalAnalytics analytics(dataDir, FixedClock());
      for (int i = 0; i < 3; ++i) {
        try {
          analytics.LogEvent("Upgrade", {"CarName", "Car1"});
        } catch (...) {
          return std::string("threw");
        }
      }
      return fmt::format("{} line(s) saying it cannot, next sequence {}", Count(log.text(), "analytics: cannot"),
                         analytics.nextSequence());
    });
    // Nothing was written, so nothing was numbered.
    EXPECT_EQ(report, "1 line(s) saying it cannot, next sequence 1");
  }
}

// Text from the game that is not UTF-8 still makes a line that reads back, instead of losing the event.
TEST_F(LocalAnalyticsTest, TextThatIsNotUtf8IsWrittenReadably) {
  LocalAnalytics analytics(dir_.path(), FixedClock());
  analytics.LogEvent("OpenCar", {"CarName", std::string("Car\xff\xfe")});
  const std::vector<Json> events = ReadEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_THAT(events[0]["parameters"][0]["value"].get<std::string>(), HasSubstr("Car"));
}

// An e-mail address (the sign-in's) is personal data: it never reaches the file, in whatever text.
TEST_F(LocalAnalyticsTest, EmailAddressesAreNeverWritten) {
  struct Case {
    std::string text;
    bool personal;
  };
  const Case cases[] = {
      {"player.one+cars@example.com", true},
      {"signed in as Ivan_77@mail.example.ru today", true},
      {"Level-1", false},
      {"@home", false},
      {"a@b", false},
      {"price@", false},
  };
  LocalAnalytics analytics(dir_.path(), FixedClock());
  engine::LogCapture log;
  for (const Case& c : cases) analytics.LogEvent("SignIn", {"who", c.text});
  const std::vector<Json> events = ReadEvents();
  ASSERT_EQ(events.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].text);
    EXPECT_EQ(events[i]["parameters"][0]["value"], cases[i].personal ? "[redacted]" : cases[i].text);
  }
  const std::string file = TempDataDir::Read(File());
  EXPECT_THAT(file, Not(HasSubstr("example")));
  EXPECT_THAT(log.text(), Not(HasSubstr("example"))) << "the warning names the event, not the address";
  EXPECT_THAT(log.text(), HasSubstr("SignIn"));
}

}  // namespace
}  // namespace sdk
