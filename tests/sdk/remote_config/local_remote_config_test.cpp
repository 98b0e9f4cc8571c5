#include "sdk/remote_config/local_remote_config.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/main_thread_dispatcher.h"
#include "engine/prefs/forked_run.h"
#include "engine/prefs/hostile_file.h"
#include "sdk/analytics/temp_data_dir.h"

namespace sdk {
namespace {

using ::testing::HasSubstr;
using Source = RemoteConfigValue::Source;

constexpr auto kGenerous = std::chrono::seconds(20);
constexpr const char* kKey = "InterstitialADSCounter";

class LocalRemoteConfigTest : public ::testing::Test {
 protected:
  LocalRemoteConfigTest() { config_.SetDefaults({{kKey, 5}}); }

  std::filesystem::path File() const { return dir_.path() / "remote_config.json"; }
  void WriteFile(std::string_view json) { TempDataDir::Write(File(), json); }

  // A fetch as the game makes it: the completion must wait for the main thread's drain and run there.
  RemoteConfig::FetchResult Fetch(double cacheExpirationSeconds) {
    std::optional<RemoteConfig::FetchResult> result;
    std::thread::id ranOn;
    config_.FetchAsync(cacheExpirationSeconds, [&](const RemoteConfig::FetchResult& r) {
      result = r;
      ranOn = std::this_thread::get_id();
    });
    EXPECT_TRUE(config_.WaitUntilIdle(kGenerous));
    EXPECT_FALSE(result.has_value()) << "completed before the main thread's drain";
    dispatcher_.Drain();
    EXPECT_TRUE(result.has_value());
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    return result.value_or(RemoteConfig::FetchResult{});
  }
  double Read(std::string_view key) const { return config_.GetValue(key).DoubleValue(); }

  TempDataDir dir_;
  engine::MainThreadDispatcher dispatcher_;
  double now_ = 0.0;
  LocalRemoteConfig config_{File(), dir_.path(), dispatcher_, [this] { return now_; }};
};

TEST_F(LocalRemoteConfigTest, KeysReadTheirDefaultUntilAFetchIsActivatedThenZeroWithout) {
  EXPECT_EQ(Read(kKey), 5.0);
  EXPECT_EQ(config_.GetValue(kKey).source(), Source::kDefault);
  EXPECT_EQ(Read("NoSuchKey"), 0.0);
  EXPECT_EQ(config_.GetValue("NoSuchKey").source(), Source::kStatic);
  // Defaults are replaced as a whole at each garage start.
  config_.SetDefaults({{"Other", 2.5}});
  EXPECT_EQ(Read(kKey), 0.0);
  EXPECT_EQ(Read("Other"), 2.5);
}

TEST_F(LocalRemoteConfigTest, FetchedValuesTakeEffectOnlyWhenActivatedAndReplaceTheWholeSet) {
  WriteFile(R"({"InterstitialADSCounter": 3, "Ratio": 2.5, "Flag": true, "Text": "7", "Gone": 1})");
  const RemoteConfig::FetchResult result = Fetch(0);
  EXPECT_TRUE(result.succeeded);
  EXPECT_FALSE(result.fromCache);
  EXPECT_TRUE(result.error.empty());
  EXPECT_EQ(Read(kKey), 5.0) << "not active before activation";

  EXPECT_TRUE(config_.Activate());
  EXPECT_EQ(Read(kKey), 3.0);
  EXPECT_EQ(config_.GetValue(kKey).source(), Source::kRemote);
  EXPECT_EQ(Read("Ratio"), 2.5);
  EXPECT_EQ(Read("Flag"), 1.0);
  EXPECT_EQ(Read("Text"), 7.0);
  EXPECT_FALSE(config_.Activate()) << "nothing newly fetched";

  WriteFile(R"({"InterstitialADSCounter": 3})");
  EXPECT_TRUE(Fetch(0).succeeded);
  EXPECT_TRUE(config_.Activate()) << "a key went away";
  EXPECT_EQ(Read("Gone"), 0.0);

  EXPECT_TRUE(Fetch(0).succeeded);
  EXPECT_FALSE(config_.Activate()) << "the same values again change nothing";
}

// Whatever is wrong with the file, the fetch fails with a message naming it, and neither the active
// values nor a later activation take anything from it, not even the good keys beside a bad one.
TEST_F(LocalRemoteConfigTest, AMissingOrBrokenFileFailsTheFetchAndChangesNothing) {
  struct Case {
    const char* name;
    std::optional<std::string> contents;  // none: no file at all
    const char* errorPart;
  };
  const Case cases[] = {
      {"missing", std::nullopt, "no configuration file"},
      {"empty", "", "not JSON"},
      {"cut short", R"({"InterstitialADSCounter": 9,)", "not JSON"},
      {"a number beyond double", R"({"InterstitialADSCounter": 1e999})", "number overflow"},
      {"a huge exponent", R"({"InterstitialADSCounter": 55e774})", "number overflow"},
      {"a list", "[9]", "array"},
      {"a number", "9", "number"},
      {"a null beside a good key", R"({"InterstitialADSCounter": 9, "Bad": null})", "\"Bad\" holds null"},
      {"a list value", R"({"InterstitialADSCounter": 9, "Bad": [1]})", "\"Bad\" holds array"},
      {"an object value", R"({"Bad": {"x": 1}, "InterstitialADSCounter": 9})", "\"Bad\" holds object"},
      {"too big", "{\"InterstitialADSCounter\": 9" + std::string(LocalRemoteConfig::kMostFileBytes, ' ') + "}", "more than"},
  };
  WriteFile(R"({"InterstitialADSCounter": 3})");
  ASSERT_TRUE(Fetch(0).succeeded);
  ASSERT_TRUE(config_.Activate());

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(File());
    if (c.contents) WriteFile(*c.contents);
    engine::LogCapture log;
    const RemoteConfig::FetchResult result = Fetch(0);
    EXPECT_FALSE(result.succeeded);
    EXPECT_THAT(result.error, HasSubstr(File().string()));
    EXPECT_THAT(result.error, HasSubstr(c.errorPart));
    EXPECT_FALSE(config_.Activate());
    EXPECT_EQ(Read(kKey), 3.0);
    EXPECT_TRUE(log.Contains(File().string()));
  }
}

TEST_F(LocalRemoteConfigTest, ADirectoryInPlaceOfTheFileIsABrokenFetch) {
  std::filesystem::create_directory(File());
  const RemoteConfig::FetchResult result = Fetch(0);
  EXPECT_FALSE(result.succeeded);
  EXPECT_THAT(result.error, HasSubstr("not a file"));
}

// Whatever else sits where the file belongs is a broken fetch, never a hang or a read without end.
class HostileRemoteConfigTest : public ::testing::TestWithParam<engine::HostileFile::Case> {};

TEST_P(HostileRemoteConfigTest, IsABrokenFileNotAHang) {
  TempDataDir dir;
  const std::filesystem::path file = dir.path() / "remote_config.json";
  engine::HostileFile::Plant(GetParam().kind, file, LocalRemoteConfig::kMostFileBytes);
  EXPECT_EQ(engine::ForkedRun::Within(10,
                                      [&] {
                                        RemoteConfig::Values values;
                                        std::string error;
                                        const auto status = LocalRemoteConfig::ReadFile(file, values, error);
                                        if (status != LocalRemoteConfig::ReadStatus::kBroken) return "read as " + std::to_string(int(status));
                                        if (error.find(file.string()) == std::string::npos) return "the error does not name the file: " + error;
                                        return values.empty() ? std::string("broken") : std::string("broken, with values");
                                      }),
            "broken");
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostileRemoteConfigTest, ::testing::ValuesIn(engine::HostileFile::All()),
                         [](const auto& info) { return std::string(info.param.name); });

// Within the expiry of the last successful fetch the file is not read again; past it, with expiry 0,
// before any success, or when the clock went back, it is.
TEST_F(LocalRemoteConfigTest, TheCacheExpiryDecidesWhetherTheFileIsReadAgain) {
  now_ = 100.0;
  WriteFile(R"({"InterstitialADSCounter": 1})");
  ASSERT_TRUE(Fetch(3600).succeeded) << "no earlier fetch: read whatever the expiry";
  ASSERT_TRUE(config_.Activate());

  struct Step {
    const char* name;
    double now;
    double expiry;
    int fileValue;  // what the file holds by then
    bool fromCache;
    double reads;   // after activation
  };
  const Step steps[] = {
      {"just inside the expiry", 3699.0, 3600, 2, true, 1},
      {"expiry 0 always reads", 3699.0, 0, 3, false, 3},
      {"inside the expiry of that read", 3699.5, 3600, 4, true, 3},
      {"exactly at the expiry", 3699.0 + 3600, 3600, 5, false, 5},
      {"the clock went back", 10.0, 3600, 6, false, 6},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    now_ = s.now;
    WriteFile(fmt::format(R"({{"InterstitialADSCounter": {}}})", s.fileValue));
    const RemoteConfig::FetchResult result = Fetch(s.expiry);
    EXPECT_TRUE(result.succeeded);
    EXPECT_EQ(result.fromCache, s.fromCache);
    config_.Activate();
    EXPECT_EQ(Read(kKey), s.reads);
  }
}

// Only a successful fetch starts the expiry: a failed one neither refreshes the cache nor spoils it.
TEST_F(LocalRemoteConfigTest, AFailedFetchNeitherRefreshesNorSpoilsTheCache) {
  WriteFile(R"({"InterstitialADSCounter": 1})");
  ASSERT_TRUE(Fetch(0).succeeded);
  now_ = 50.0;
  WriteFile("broken");
  EXPECT_FALSE(Fetch(0).succeeded);

  now_ = 55.0;
  const RemoteConfig::FetchResult cached = Fetch(60);
  EXPECT_TRUE(cached.succeeded);
  EXPECT_TRUE(cached.fromCache) << "55 s after the success: the earlier values still serve";
  EXPECT_TRUE(config_.Activate());
  EXPECT_EQ(Read(kKey), 1.0);

  now_ = 80.0;
  const RemoteConfig::FetchResult expired = Fetch(60);
  EXPECT_FALSE(expired.fromCache) << "80 s after the success, 30 s after the failure: the file is read";
  EXPECT_FALSE(expired.succeeded);
}

// The one callback that does not wait for the main thread: it runs on the worker, at once.
TEST_F(LocalRemoteConfigTest, TheDependencyCheckContinuesOnItsWorkerThreadAndMakesTheDataDirectory) {
  struct Case {
    const char* name;
    std::filesystem::path dataDir;
    int status;
  };
  TempDataDir dir;
  TempDataDir::Write(dir.path() / "a-file", "x");
  const Case cases[] = {
      {"existing", dir.path(), RemoteConfig::kDependenciesAvailable},
      {"made on the way", dir.path() / "new" / "data", RemoteConfig::kDependenciesAvailable},
      {"under a file", dir.path() / "a-file" / "data", RemoteConfig::kDataDirectoryUnavailable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocalRemoteConfig config(File(), c.dataDir, dispatcher_, [] { return 0.0; });
    std::promise<std::pair<int, std::thread::id>> done;
    config.CheckAndFixDependenciesAsync([&](int status) { done.set_value({status, std::this_thread::get_id()}); });
    std::future<std::pair<int, std::thread::id>> result = done.get_future();
    ASSERT_EQ(result.wait_for(kGenerous), std::future_status::ready);
    const auto [status, thread] = result.get();
    EXPECT_EQ(status, c.status);
    EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_EQ(dispatcher_.pending(), 0u);
    if (status == RemoteConfig::kDependenciesAvailable) {
      EXPECT_TRUE(std::filesystem::is_directory(c.dataDir));
    }
  }
}

// Settled on the game's clock, the fetch completes and the dependency check continues at the first
// drain a fixed time after the call, on the frame the clock says, whether the worker was quick or
// slow; the continuation still runs on the worker, with the main thread waiting for it.
TEST_F(LocalRemoteConfigTest, SettledOnGameTimeTheCompletionsLandOnFixedFrames) {
  WriteFile(R"({"InterstitialADSCounter": 3})");
  config_.SettleOnGameTime(0.25);
  int fetchedAt = -1, checkedAt = -1;
  std::thread::id checkedOn;
  int frame = 0;
  config_.FetchAsync(0, [&](const RemoteConfig::FetchResult& r) {
    EXPECT_TRUE(r.succeeded);
    fetchedAt = frame;
  });
  config_.CheckAndFixDependenciesAsync([&](int status) {
    EXPECT_EQ(status, RemoteConfig::kDependenciesAvailable);
    checkedAt = frame;
    checkedOn = std::this_thread::get_id();
  });
  // However soon the worker is done, nothing lands before its time.
  ASSERT_TRUE(config_.WaitUntilIdle(kGenerous));
  for (frame = 1; frame <= 30; ++frame) {
    now_ = frame / 60.0;
    dispatcher_.Drain();
  }
  EXPECT_EQ(fetchedAt, 15) << "0.25 s at 60 frames a second";
  EXPECT_EQ(checkedAt, 15);
  EXPECT_NE(checkedOn, std::this_thread::get_id());
  EXPECT_TRUE(config_.Activate());
  EXPECT_EQ(Read(kKey), 3.0);
}

// The game keeps running if the service goes away mid-fetch: the worker is joined, and completions
// already handed to the main thread find the service gone and do nothing.
TEST_F(LocalRemoteConfigTest, DestroyingItWithFetchesInFlightDropsTheirCompletions) {
  WriteFile(R"({"InterstitialADSCounter": 3})");
  int completions = 0;
  {
    LocalRemoteConfig config(File(), dir_.path(), dispatcher_, [] { return 0.0; });
    for (int i = 0; i < 50; ++i) {
      config.FetchAsync(0, [&](const RemoteConfig::FetchResult&) { ++completions; });
      config.CheckAndFixDependenciesAsync([](int) {});
    }
  }
  dispatcher_.Drain();
  EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace sdk
