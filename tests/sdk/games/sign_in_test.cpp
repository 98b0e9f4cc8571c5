/*
 * Covers how a player gets signed in: silently from what an earlier sign-in left on disk, through
 * a prompt page, or by a setting when no page can be shown. A request hands over a callback that
 * is answered in a later frame, and a prompt holds that answer back until a button is pressed or a
 * sign-out ends it. Further service objects made over the same data directory stand for later runs
 * of the game, which is how the tests see what is remembered.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "engine/core/log.h"
#include "sdk/games/sign_in_page.h"
#include "sdk/games/games_fixture.h"

namespace {

class SignInTest : public test::GamesTest {
 protected:
  // Asks, runs one frame and returns the answer, or an empty optional if none came. The callback
  // writes to a local here, so use this only where no prompt will wait for a player.
  std::optional<bool> Authenticate(sdk::LocalGameServices& services, bool silent) {
    std::optional<bool> result;
    services.Authenticate(silent, [&](bool ok) {
      EXPECT_TRUE(OnMainThread());
      result = ok;
    });
    EXPECT_FALSE(result.has_value()) << "answered inside the call";
    Frames(1);
    return result;
  }
};

TEST_F(SignInTest, APromptedSignInIsRememberedForTheNextSilentOne) {
  // An empty optional is not equal to false, so this also proves that the request was answered.
  EXPECT_EQ(Authenticate(*services_, true), false);  // never signed in: no silent sign-in, no page
  EXPECT_TRUE(sdk::ServicePage::OpenPages().empty());

  std::optional<bool> result;
  services_->Authenticate(false, [&](bool ok) { result = ok; });
  const sdk::ServicePage* page = sdk::ServicePage::Find(sdk::SignInPage::kPage);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->Buttons().size(), 2u);
  EXPECT_NE(page->FindButton(sdk::SignInPage::kSignInButton), nullptr);
  EXPECT_NE(page->FindButton(sdk::SignInPage::kCancelButton), nullptr);
  Frames(3);
  EXPECT_FALSE(result.has_value());  // the prompt waits for the player
  Click(page->FindButton(sdk::SignInPage::kSignInButton));
  EXPECT_FALSE(result.has_value());
  Frames(1);
  EXPECT_EQ(result, true);
  EXPECT_TRUE(services_->IsAuthenticated());
  EXPECT_EQ(services_->userDisplayName(), "Driver");
  EXPECT_TRUE(sdk::ServicePage::OpenPages().empty());

  // The next process signs in silently; after a sign-out the one after that does not.
  auto next = MakeServices();
  EXPECT_EQ(Authenticate(*next, true), true);
  next->SignOut();
  EXPECT_FALSE(next->IsAuthenticated());
  EXPECT_EQ(next->userDisplayName(), "");
  // The temporary services live to the end of the full expression, which covers the frame run
  // inside Authenticate.
  EXPECT_EQ(Authenticate(*MakeServices(), true), false);
}

struct PromptCase {
  const char* name;
  bool headless;
  bool offline;
  bool headlessAccepts;
  bool pressCancel;
  // Expected outcome, checked three ways: the callback's answer, the session state and what is
  // remembered for later.
  bool signedIn;
};
void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.name; }

class SignInPromptTest : public SignInTest, public testing::WithParamInterface<PromptCase> {};

TEST_P(SignInPromptTest, SettlesWithoutEverBlocking) {
  const PromptCase& c = GetParam();
  sdk::GamesSettings settings;
  settings.offline = c.offline;
  settings.headlessSignInAccepted = c.headlessAccepts;
  auto services = MakeServices(settings);
  sdk::PageBuilder::SetHeadless(c.headless);
  std::optional<bool> result;
  services->Authenticate(false, [&](bool ok) { result = ok; });
  // Find must return a page here, so pressCancel goes only with a case that shows the prompt.
  if (c.pressCancel) Click(sdk::ServicePage::Find(sdk::SignInPage::kPage)->FindButton(sdk::SignInPage::kCancelButton));
  EXPECT_FALSE(result.has_value());
  Frames(1);
  EXPECT_EQ(result, c.signedIn);
  EXPECT_EQ(services->IsAuthenticated(), c.signedIn);
  EXPECT_EQ(services->remembered(), c.signedIn);
  EXPECT_TRUE(sdk::ServicePage::OpenPages().empty());
}

// Offline wins over acceptance: HeadlessOffline would accept and is still refused. The Offline
// case has no press either, so it must settle without waiting for the player.
INSTANTIATE_TEST_SUITE_P(Cases, SignInPromptTest,
                         testing::Values(PromptCase{"Cancelled", false, false, true, true, false},
                                         PromptCase{"Offline", false, true, true, false, false},
                                         PromptCase{"HeadlessAccepted", true, false, true, false, true},
                                         PromptCase{"HeadlessRefused", true, false, false, false, false},
                                         PromptCase{"HeadlessOffline", true, true, true, false, false}),
                         [](const testing::TestParamInfo<PromptCase>& info) { return std::string(info.param.name); });

TEST_F(SignInTest, RequestsDuringAPromptShareItsAnswer) {
  std::vector<bool> answers;
  services_->Authenticate(false, [&](bool ok) { answers.push_back(ok); });
  services_->Authenticate(false, [&](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(sdk::ServicePage::OpenPages().size(), 1u);
  services_->SignOut();  // signing out ends the prompt unanswered
  Frames(1);
  // One entry for each request shows that both callbacks ran, once each.
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  EXPECT_TRUE(sdk::ServicePage::OpenPages().empty());
}

TEST_F(SignInTest, TheAddressIsGivenOnlyWhenRequestedAndNeverLogged) {
  sdk::GamesSettings settings;
  settings.email = "driver@example.com";
  auto services = std::make_unique<sdk::LocalGameServices>(settings, dataDir_);
  engine::LogCapture log;
  services->SetDebugLogEnabled(true);
  // The address comes out only when it is in the settings, is requested here, and a player is
  // signed in.
  services->Initialize(sdk::GamesClientConfiguration::Builder().EnableSavedGames().RequestEmail().Build());
  EXPECT_EQ(services->userEmail(), "");  // not signed in yet
  sdk::PageBuilder::SetHeadless(true);
  EXPECT_EQ(Authenticate(*services, false), true);
  EXPECT_EQ(services->userEmail(), "driver@example.com");
  services->savedGames().OpenWithAutomaticConflictResolution(
      "Skrellmarch", sdk::DataSource::ReadCacheOrNetwork, sdk::ConflictResolutionStrategy::UseLongestPlaytime, nullptr);
  Frames(1);
  EXPECT_TRUE(log.Contains("games: "));  // the debug log is on and says what happened...
  EXPECT_FALSE(log.Contains("driver@example.com"));  // ...without the address
  EXPECT_FALSE(log.Contains("example.com"));

  // Uses the same directory, so the headless sign-in above is remembered and the silent one
  // succeeds; only RequestEmail differs.
  auto withoutRequest = std::make_unique<sdk::LocalGameServices>(settings, dataDir_);
  withoutRequest->Initialize(sdk::GamesClientConfiguration::Builder().EnableSavedGames().Build());
  EXPECT_EQ(Authenticate(*withoutRequest, true), true);
  EXPECT_EQ(withoutRequest->userEmail(), "");
}

TEST_F(SignInTest, AnUnreadableMemoryOnlyCostsTheSilentSignIn) {
  std::filesystem::create_directories(Cloud());
  // JSON cut off in the middle of a value. services_ already exists, so the file has to be read
  // when the silent sign-in is asked for.
  WriteFile(Cloud() / sdk::LocalGameServices::kAccountFile, Text("{\"signedIn\": tru"));
  engine::LogCapture log;
  EXPECT_EQ(Authenticate(*services_, true), false);
  EXPECT_TRUE(log.Contains("no sign-in is remembered"));
  sdk::PageBuilder::SetHeadless(true);
  EXPECT_EQ(Authenticate(*services_, false), true);
  EXPECT_TRUE(services_->remembered());  // the sign-in wrote a good memory over the bad one
}

}  // namespace
