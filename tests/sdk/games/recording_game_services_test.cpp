/*
 * Drives the recording game services through one session in memory: sign-in, a saved game opened,
 * committed and read, a selection, and sign-out. Requests are answered in a later frame, so the
 * test runs a frame before it looks at a result, and at the end it compares the whole log of
 * calls. A second test builds settings from project JSON and checks the keys and the fallback for
 * an unknown value.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/log.h"
#include "engine/reflect/project_settings.h"
#include "sdk/games/games_settings.h"
#include "sdk/games/recording_game_services.h"
#include "sdk/pages/service_harness.h"

namespace {

using sdk::SavedGameStatus;
using Bytes = std::vector<std::uint8_t>;

class RecordingGameServicesTest : public test::ServiceTest {
 protected:
  sdk::RecordingGameServices services_;
};

TEST_F(RecordingGameServicesTest, SignInFollowsTheSwitchesAndSaveGoesThroughMemory) {
  services_.Initialize(sdk::GamesClientConfiguration::Builder().EnableSavedGames().RequestEmail().Build());
  std::vector<bool> answers;
  services_.Authenticate(true, [&](bool ok) { answers.push_back(ok); });
  services_.Authenticate(false, [&](bool ok) { answers.push_back(ok); });
  EXPECT_TRUE(answers.empty());
  Frames(1);
  // Both requests were made before the frame, and one frame delivers both answers in the order of
  // the calls: the silent attempt is refused, the prompted one accepted.
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));

  // The cloud save's order of calls: open by name, commit into it, then read it back.
  sdk::SavedGameClient& games = services_.savedGames();
  std::optional<sdk::SavedGameMetadata> opened;
  games.OpenWithAutomaticConflictResolution("Skrellmarch", sdk::DataSource::ReadCacheOrNetwork,
                                            sdk::ConflictResolutionStrategy::UseLongestPlaytime,
                                            [&](SavedGameStatus s, const sdk::SavedGameMetadata& m) {
                                              EXPECT_EQ(s, SavedGameStatus::Success);
                                              opened = m;
                                            });
  Frames(1);
  ASSERT_TRUE(opened && opened->isOpen);
  sdk::SavedGameUpdate update;
  update.playedTime = std::chrono::seconds(75);
  update.description = "Saved game at noon";
  // The commit is given no completion, so its effect is checked in the recorded store instead.
  games.CommitUpdate(*opened, update, Bytes{1, 2, 3}, nullptr);
  Frames(1);
  const auto* stored = services_.recordedSavedGames().Find("Skrellmarch");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->data, (Bytes{1, 2, 3}));
  EXPECT_EQ(stored->metadata.playedTime, std::chrono::seconds(75));

  // The status set here takes the place of the next request's own result. The read would otherwise
  // succeed, as the game was opened and committed just before.
  services_.recordedSavedGames().FailNext(SavedGameStatus::TimeoutError);
  std::optional<SavedGameStatus> readStatus;
  games.ReadBinaryData(*opened, [&](SavedGameStatus s, const Bytes&) { readStatus = s; });
  Frames(1);
  EXPECT_EQ(readStatus, SavedGameStatus::TimeoutError);

  std::optional<SavedGameStatus> picked;
  games.ShowSelectSavedGameUI("Select saved game", 5, true, true,
                              [&](SavedGameStatus s, const std::optional<sdk::SavedGameMetadata>&) { picked = s; });
  // Unlike the other requests, a selection stays pending until the test finishes it, which lets
  // the test play the player's choice.
  EXPECT_TRUE(services_.recordedSavedGames().selectionPending());
  services_.recordedSavedGames().FinishSelection(SavedGameStatus::UserCanceled);
  Frames(1);
  EXPECT_EQ(picked, SavedGameStatus::UserCanceled);

  services_.SignOut();
  std::optional<SavedGameStatus> afterSignOut;
  games.OpenWithAutomaticConflictResolution("Skrellmarch", sdk::DataSource::ReadCacheOrNetwork,
                                            sdk::ConflictResolutionStrategy::UseLongestPlaytime,
                                            [&](SavedGameStatus s, const sdk::SavedGameMetadata&) { afterSignOut = s; });
  Frames(1);
  EXPECT_EQ(afterSignOut, SavedGameStatus::AuthenticationError);
  // The log holds the requests in call order, including the open that was refused after sign-out.
  // The 75 seconds appear as 75000ms and the three bytes as data=3, while the test's own controls,
  // FailNext and FinishSelection, leave no entry.
  EXPECT_EQ(services_.calls(),
            (std::vector<std::string>{"Initialize savedGames email", "Authenticate silent", "Authenticate prompt",
                                      "Open Skrellmarch UseLongestPlaytime",
                                      "CommitUpdate Skrellmarch playedTime=75000ms description='Saved game at noon' data=3",
                                      "ReadBinaryData Skrellmarch", "ShowSelectSavedGameUI Select saved game 5 create delete",
                                      "SignOut", "Open Skrellmarch UseLongestPlaytime"}));
}

}  // namespace

namespace {

TEST(GamesSettingsTest, ReadsTheProjectKeys) {
  // The settings text is set into a small project with one scene, and the last brace closes it:
  // "{}" becomes {"scenes": ["Garage"], "settings": {}}.
  auto read = [](const char* settings) {
    return sdk::GamesSettings::FromProject(*engine::ProjectSettings::FromJson(
        engine::Json::parse(std::string(R"({"scenes": ["Garage"], "settings": )") + settings + "}"), "project.json"));
  };
  const sdk::GamesSettings s = read(R"({"gamesDisplayName": "Ирина", "gamesOffline": 1, "gamesHeadlessSignIn": 0,
                                        "gamesHeadlessSelection": "latest"})");
  EXPECT_EQ(s.displayName, "Ирина");
  EXPECT_TRUE(s.offline);
  EXPECT_FALSE(s.headlessSignInAccepted);
  EXPECT_EQ(s.headlessSelection, sdk::GamesSettings::HeadlessSelection::MostRecent);
  EXPECT_EQ(read(R"({"gamesHeadlessSelection": "new"})").headlessSelection, sdk::GamesSettings::HeadlessSelection::CreateNew);
  // The capture starts after the valid reads, so the message found below can only come from the
  // unknown value "first", which falls back to Cancel.
  engine::LogCapture log;
  EXPECT_EQ(read(R"({"gamesHeadlessSelection": "first"})").headlessSelection, sdk::GamesSettings::HeadlessSelection::Cancel);
  EXPECT_TRUE(log.Contains("gamesHeadlessSelection"));
  EXPECT_TRUE(read("{}").email.empty());  // never a project setting
}

}  // namespace
