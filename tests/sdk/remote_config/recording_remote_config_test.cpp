#include "sdk/remote_config/recording_remote_config.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/main_thread_dispatcher.h"

namespace sdk {
namespace {

// What game tests rely on: the calls are counted, the answers are the test's, and the fetch completion
// waits for the main thread's drain.
TEST(RecordingRemoteConfigTest, RecordsTheCallsAndAnswersAsSetUp) {
  engine::MainThreadDispatcher dispatcher;
  RecordingRemoteConfig config(dispatcher);
  config.SetDefaults({{"InterstitialADSCounter", 5}});
  config.SetDependencyStatus(7);
  std::vector<int> statuses;
  config.CheckAndFixDependenciesAsync([&](int status) { statuses.push_back(status); });
  EXPECT_EQ(statuses, std::vector<int>{7});

  config.SetRemoteValues({{"InterstitialADSCounter", 3}});
  std::optional<bool> succeeded;
  config.FetchAsync(0, [&](const RemoteConfig::FetchResult& r) { succeeded = r.succeeded; });
  EXPECT_FALSE(succeeded.has_value());
  EXPECT_EQ(config.GetValue("InterstitialADSCounter").DoubleValue(), 5.0);
  dispatcher.Drain();
  EXPECT_EQ(succeeded, true);
  EXPECT_TRUE(config.Activate());
  EXPECT_EQ(config.GetValue("InterstitialADSCounter").DoubleValue(), 3.0);

  config.FailFetches("offline");
  std::optional<std::string> error;
  config.FetchAsync(0, [&](const RemoteConfig::FetchResult& r) { error = r.error; });
  dispatcher.Drain();
  EXPECT_EQ(error, "offline");
  EXPECT_FALSE(config.Activate());
  EXPECT_EQ(config.GetValue("InterstitialADSCounter").DoubleValue(), 3.0);

  EXPECT_EQ(config.setDefaultsCalls(), 1);
  EXPECT_EQ(config.dependencyChecks(), 1);
  EXPECT_EQ(config.fetchExpiries(), (std::vector<double>{0, 0}));
  EXPECT_EQ(config.activations(), 2);
}

}  // namespace
}  // namespace sdk
