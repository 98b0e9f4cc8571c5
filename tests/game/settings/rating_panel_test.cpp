// The rating panel: the stars the player picks, the store page for a good rating, the reward paid
// once (doubled, as every gain is), its event and the hint it asks for; and the review prompt,
// whose failures are logged and ignored.
#include "game/settings/rating_panel.h"

#include <gtest/gtest.h>

#include <memory>

#include "../garage/garage_fixture.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "game/settings/google_play.h"
#include "game/state/save_keys.h"
#include "sdk/platform/recording_url_opener.h"
#include "sdk/review/recording_review_manager.h"

namespace game::test {
namespace {

using engine::PlayerPrefs;

// Drives RatingPanel and GooglePlay against recording services, so results are read back as opened
// addresses, analytics events, saved values and log text. The rating tests wire a panel by hand
// into the garage fixture, then either call SelectStars and EndRating directly, in that order, or
// go through Open to see whether the garage offers the panel. Saved keys tie the steps together:
// the finished level and the earlier offer decide whether it appears, and the money key takes the
// reward. The prompt tests build on the plain state fixture and run frames after OpenReviewPanel
// so that its answers can arrive.
constexpr const char* kStore = "https://store.example/vornhaul";

// A panel with five stars, a reward button and a coin with its count. Its object starts inactive,
// and the tests that skip Open call panel_ in that state, so picking and paying must not depend on
// the panel being shown.
class RatingPanelTest : public GarageTest {
 protected:
  RatingPanelTest() {
    urls_.SetStorePage(kStore);
    engine::GameObject* object = engine::GameObject::Create("RatingPanel", &canvas_->transform());
    object->AddComponent<engine::RectTransform>();
    object->AddComponent<engine::Image>();
    slide_ = object->AddComponent<AnimatorControllerForUi>();
    slide_->disabledDistance = 900;
    slide_->speed = 5;
    object->SetActive(false);
    panel_ = object->AddComponent<RatingPanel>();
    for (int i = 0; i < 5; ++i) {
      engine::GameObject* star = engine::GameObject::Create("Star" + std::to_string(i + 1), &object->transform());
      star->AddComponent<engine::RectTransform>();
      panel_->stars.emplace_back(star->AddComponent<engine::Image>());
    }
    engine::GameObject* reward = engine::GameObject::Create("Reward", &object->transform());
    reward->AddComponent<engine::RectTransform>();
    reward->AddComponent<engine::Image>();
    panel_->reward = reward->AddComponent<engine::Button>();
    // Starts switched off so that a pick can be seen to switch it on.
    panel_->reward->SetInteractable(false);
    engine::GameObject* coin = engine::GameObject::Create("Coin", &object->transform());
    coin->AddComponent<engine::RectTransform>();
    panel_->moneyImage = coin->AddComponent<engine::Image>();
    // Faded to 0.3 with uneven colour channels: a pick has to raise alpha to 1 and leave red and
    // green as they are here.
    panel_->moneyImage->color = {1.0f, 0.8f, 0.2f, 0.3f};
    engine::GameObject* count = engine::GameObject::Create("MoneyCount", &object->transform());
    count->AddComponent<engine::RectTransform>();
    panel_->moneyCount = count->AddComponent<engine::Text>();
    panel_->moneyCount->color = {1.0f, 1.0f, 1.0f, 0.3f};
    panel_->garage = garage_;
    // The garage offers the panel through its slide animator, so the offer tests look at whether
    // slide_'s object is active.
    garage_->ratingPanel = slide_;
  }

  int LitStars() const {
    int lit = 0;
    // Lit means the star's Image component is enabled, which can be read even while the panel's
    // object is inactive.
    for (const auto& star : panel_->stars) lit += star->enabled() ? 1 : 0;
    return lit;
  }

  sdk::RecordingUrlOpener urls_;
  // Declared after urls_, so it is destroyed first and the opener outlives its registration.
  engine::Service<sdk::UrlOpener>::Scope urlsScope_{urls_};
  AnimatorControllerForUi* slide_ = nullptr;
  RatingPanel* panel_ = nullptr;
};

TEST_F(RatingPanelTest, StarsLightUpAndOnlyAGoodRatingOpensTheStorePage) {
  struct Case {
    std::vector<int> picks;
    int answer;
    std::size_t storeOpenings;
  };
  // Four stars is the lowest rating that opens the store. Each pick counts by itself: 5 then 2
  // leaves two stars lit but has already opened the page once, and 4 then 5 opens it twice.
  const Case cases[] = {{{3}, 3, 0}, {{4}, 4, 1}, {{5}, 5, 1}, {{1}, 1, 0}, {{5, 2}, 2, 1}, {{4, 5}, 5, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // The panel is shared by the cases while the openings are counted afresh. Going from five
    // stars to one therefore also checks that stars go out again.
    urls_.Clear();
    for (int pick : c.picks) panel_->SelectStars(pick);
    EXPECT_EQ(panel_->tempCount, c.answer);
    EXPECT_EQ(LitStars(), c.answer);
    EXPECT_TRUE(panel_->reward->interactable());
    EXPECT_EQ(panel_->moneyImage->color.a, 1.0f);
    EXPECT_EQ(panel_->moneyCount->color.a, 1.0f);
    EXPECT_EQ(panel_->moneyImage->color.r, 1.0f);
    EXPECT_EQ(panel_->moneyImage->color.g, 0.8f);
    EXPECT_EQ(urls_.openedUrls().size(), c.storeOpenings);
    for (const std::string& url : urls_.openedUrls()) EXPECT_EQ(url, kStore);
  }
}

TEST_F(RatingPanelTest, TheRewardPaysTwoThousandOnceLogsTheAnswerAndShowsTheThanks) {
  // 500 saved plus the 2000 paid gives the 2500 expected below, both in the save and in the
  // garage's money text.
  PlayerPrefs::SetInt(SaveKeys::kMoney, 500);
  PlayerPrefs::SetInt(SaveKeys::FinishedLevelKey("Level-1"), 1);
  PlayerPrefs::SetInt(SaveKeys::kTutorial4, 1);
  PlayerPrefs::SetInt("Tutorial-5", 1);
  Open();
  ASSERT_TRUE(slide_->gameObject().activeSelf()) << "offered at this garage start";
  runtime_.RunFrames(10, kStep);
  // Drops whatever opening the garage logged, so that events[0] is the first event the rating
  // itself causes.
  analytics_.Clear();
  panel_->SelectStars(5);
  panel_->EndRating();
  EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::kMoney), 2500);
  EXPECT_EQ(garage_->money->text, "2500");
  const std::vector<sdk::RecordingAnalytics::Event> events = analytics_.events();
  ASSERT_FALSE(events.empty());
  // The star count travels as the text "5", not as a number.
  EXPECT_EQ(events[0], (sdk::RecordingAnalytics::Event{"Rating", {{"StarsCount", "5"}}}));
  EXPECT_EQ(analytics_.Count("Rating"), 1u);
  EXPECT_TRUE(PlayerPrefs::HasKey("Tutorial-8"));
  EXPECT_EQ(tutorial_->tutorials, (std::vector<std::string>{"Tutorial-8", "Tutorial-9"}));
  EXPECT_TRUE(tutorial_->showing());
  EXPECT_FALSE(panel_->reward->interactable());
  // A second tap while it slides away pays nothing more; the panel ends out of view.
  panel_->EndRating();
  // EndRating was called directly, past the disabled button, so the method itself has to refuse a
  // second payment.
  EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::kMoney), 2500);
  EXPECT_EQ(analytics_.Count("Rating"), 1u);
  runtime_.RunFrames(10, kStep);
  EXPECT_FALSE(slide_->gameObject().activeSelf());
}

// Offered once per saved game, and only once the first level is finished.
TEST_F(RatingPanelTest, NotOfferedBeforeTheFirstLevelIsFinished) {
  PlayerPrefs::SetInt(SaveKeys::kMoney, 500);
  Open();
  runtime_.RunFrames(10, kStep);
  EXPECT_FALSE(slide_->gameObject().activeSelf());
  // The key that marks the offer as made stays unwritten, so the panel can still be offered once
  // the level is finished.
  EXPECT_FALSE(PlayerPrefs::HasKey(SaveKeys::kGooglePlayReview));
}

TEST_F(RatingPanelTest, NotOfferedAgainOnceItWas) {
  PlayerPrefs::SetInt(SaveKeys::kMoney, 500);
  PlayerPrefs::SetInt(SaveKeys::FinishedLevelKey("Level-1"), 1);
  // The finished level alone would bring the panel up; this key is the one difference that holds
  // it back.
  PlayerPrefs::SetInt(SaveKeys::kGooglePlayReview, 1);
  Open();
  runtime_.RunFrames(10, kStep);
  EXPECT_FALSE(slide_->gameObject().activeSelf());
}

TEST_F(RatingPanelTest, NoAnswerNoReward) {
  PlayerPrefs::SetInt(SaveKeys::kMoney, 500);
  // No SelectStars came first, and the direct call bypasses the disabled button, so the refusal
  // must come from EndRating.
  panel_->EndRating();
  EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::kMoney), 500);
  EXPECT_EQ(analytics_.Count("Rating"), 0u);
}

class ReviewPromptTest : public StateTest {
 protected:
  GooglePlay* Prompt() {
    engine::GameObject* object = engine::GameObject::Create("GooglePlay");
    return object->AddComponent<GooglePlay>();
  }
  sdk::RecordingReviewManager review_;
  engine::Service<sdk::ReviewManager>::Scope reviewScope_{review_};
};

TEST_F(ReviewPromptTest, ATicketLaunchesTheFlowAndFailuresAreLoggedAndIgnored) {
  struct Case {
    sdk::ReviewErrorCode request;
    sdk::ReviewErrorCode launch;
    std::vector<std::string> calls;
    std::size_t errors;
  };
  // A failed request ends the flow before any launch, while a failed launch is still recorded as a
  // call. Either failure logs one error.
  const Case cases[] = {
      {sdk::ReviewErrorCode::NoError, sdk::ReviewErrorCode::NoError, {"RequestReviewFlow", "LaunchReviewFlow 1"}, 0},
      {sdk::ReviewErrorCode::StoreNotFound, sdk::ReviewErrorCode::NoError, {"RequestReviewFlow"}, 1},
      {sdk::ReviewErrorCode::NoError, sdk::ReviewErrorCode::InternalError, {"RequestReviewFlow", "LaunchReviewFlow 1"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(sdk::ToString(c.request) + std::string(" ") + sdk::ToString(c.launch));
    sdk::RecordingReviewManager review;
    // Takes the place of the fixture's manager for this case, so calls and results start afresh;
    // declared after review, it is gone before the manager is.
    engine::Service<sdk::ReviewManager>::Scope scope(review);
    review.requestResult = c.request;
    review.launchResult = c.launch;
    engine::LogCapture log;
    GooglePlay* prompt = Prompt();
    prompt->OpenReviewPanel();
    runtime_.RunFrames(3, kStep);
    EXPECT_EQ(review.calls(), c.calls);
    std::size_t errors = 0;
    // Counts the occurrences of "review: " in this case's own log, resuming one character past
    // each match.
    for (std::size_t at = log.text().find("review: "); at != std::string::npos; at = log.text().find("review: ", at + 1)) ++errors;
    EXPECT_EQ(errors, c.errors) << log.text();
    EXPECT_FALSE(prompt->playReviewInfo.valid()) << "the ticket is let go once the flow ends";
  }
}

TEST_F(ReviewPromptTest, AnAnswerAfterTheSceneEndedFindsNothingToTouch) {
  GooglePlay* prompt = Prompt();
  prompt->OpenReviewPanel();
  // The scene went, and the object with it, before the ticket came.
  engine::GameObject::DestroyImmediate(&prompt->gameObject());
  // Gives the pending answer time to arrive with the prompt already destroyed. The request was
  // recorded before that, and no launch may follow it.
  runtime_.RunFrames(3, kStep);
  EXPECT_EQ(review_.calls(), (std::vector<std::string>{"RequestReviewFlow"}));
}

}  // namespace
}  // namespace game::test
