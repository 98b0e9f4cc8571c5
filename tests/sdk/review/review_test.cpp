#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "sdk/pages/service_harness.h"
#include "sdk/review/local_review_manager.h"
#include "sdk/review/recording_review_manager.h"

namespace {

using sdk::RatingPage;
using sdk::ReviewErrorCode;

class ReviewTest : public test::ServiceTest {
 protected:
  // The ticket, after the frames its delay takes (0.2 s: 12 frames); checks it came no sooner.
  sdk::ReviewInfo Request(ReviewErrorCode expected = ReviewErrorCode::NoError) {
    std::optional<ReviewErrorCode> code;
    sdk::ReviewInfo ticket;
    reviews_.RequestReviewFlow([&](ReviewErrorCode c, sdk::ReviewInfo t) {
      EXPECT_TRUE(OnMainThread());
      code = c;
      ticket = t;
    });
    Frames(11);
    EXPECT_FALSE(code.has_value()) << "completed before its delay";
    Frames(1);
    EXPECT_EQ(code, expected);
    return ticket;
  }
  void Launch(const sdk::ReviewInfo& ticket) {
    launched_.reset();
    reviews_.LaunchReviewFlow(ticket, [this](ReviewErrorCode c) {
      EXPECT_TRUE(OnMainThread());
      launched_ = c;
    });
    EXPECT_FALSE(launched_.has_value()) << "completed inside the call";
  }
  engine::Button* Star(int i) const {
    return ratingPage()->FindButton(std::string(RatingPage::kStarPrefix) + std::to_string(i));
  }
  sdk::ServicePage* ratingPage() const { return sdk::ServicePage::Find(RatingPage::kPage); }

  sdk::LocalReviewManager reviews_;
  std::optional<ReviewErrorCode> launched_;
};

TEST_F(ReviewTest, TheRatingDialogTakesStarsAndCompletesTheFlow) {
  const sdk::ReviewInfo ticket = Request();
  ASSERT_TRUE(ticket.valid());
  Launch(ticket);
  ASSERT_NE(ratingPage(), nullptr);
  for (int i = 1; i <= RatingPage::kStars; ++i) EXPECT_NE(Star(i), nullptr) << i;
  EXPECT_EQ(Star(6), nullptr);
  engine::Button* rate = ratingPage()->FindButton(RatingPage::kRateButton);
  ASSERT_NE(rate, nullptr);
  EXPECT_NE(ratingPage()->FindButton(RatingPage::kNotNowButton), nullptr);
  EXPECT_FALSE(rate->interactable());  // nothing chosen yet
  Click(rate);

  Click(Star(5));
  Click(Star(4));  // the last choice counts
  EXPECT_TRUE(rate->interactable());
  for (int i = 1; i <= RatingPage::kStars; ++i)
    EXPECT_EQ(Star(i)->GetComponent<engine::Image>()->color, i <= 4 ? sdk::PageBuilder::kAccent : Star(5)->normalColor) << i;
  Frames(30);
  EXPECT_FALSE(launched_.has_value());  // the dialog waits for the player
  Click(rate);
  EXPECT_EQ(ratingPage(), nullptr);
  EXPECT_FALSE(launched_.has_value());
  Frames(1);
  EXPECT_EQ(launched_, ReviewErrorCode::NoError);
  EXPECT_EQ(reviews_.lastRating(), 4);
}

struct TicketCase {
  const char* name;
  bool useTwice;
  bool forged;
  ReviewErrorCode result;
};
void PrintTo(const TicketCase& c, std::ostream* os) { *os << c.name; }

class ReviewTicketTest : public ReviewTest, public testing::WithParamInterface<TicketCase> {};

TEST_P(ReviewTicketTest, EachTicketLaunchesOneFlow) {
  const TicketCase& c = GetParam();
  sdk::PageBuilder::SetHeadless(true);  // no dialog: the flow completes by itself
  sdk::ReviewInfo ticket = Request();
  if (c.forged) ticket = sdk::ReviewInfo(ticket.id() + 7);
  if (c.useTwice) {
    Launch(ticket);
    Frames(12);
    EXPECT_EQ(launched_, ReviewErrorCode::NoError);
  }
  Launch(ticket);
  Frames(11);
  EXPECT_FALSE(launched_.has_value());
  Frames(1);
  EXPECT_EQ(launched_, c.result);
  EXPECT_TRUE(sdk::ServicePage::OpenPages().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReviewTicketTest,
                         testing::Values(TicketCase{"Fresh", false, false, ReviewErrorCode::NoError},
                                         TicketCase{"UsedAlready", true, false, ReviewErrorCode::InvalidRequest},
                                         TicketCase{"NeverHandedOut", false, true, ReviewErrorCode::InvalidRequest}),
                         [](const testing::TestParamInfo<TicketCase>& info) { return std::string(info.param.name); });

TEST_F(ReviewTest, NotNowAndAMissingStoreStillLetTheGameGoOn) {
  Launch(Request());
  Click(ratingPage()->FindButton(RatingPage::kNotNowButton));
  Frames(1);
  EXPECT_EQ(launched_, ReviewErrorCode::NoError);
  EXPECT_EQ(reviews_.lastRating(), 0);

  Launch(sdk::ReviewInfo());  // the empty ticket of a failed request
  Frames(12);
  EXPECT_EQ(launched_, ReviewErrorCode::InvalidRequest);
  EXPECT_EQ(ratingPage(), nullptr);

  reviews_.settings().available = false;
  EXPECT_FALSE(Request(ReviewErrorCode::StoreNotFound).valid());
}

TEST_F(ReviewTest, TheRecordingServiceAnswersAsTheTestSays) {
  sdk::RecordingReviewManager recording;
  std::vector<std::string> seen;
  recording.RequestReviewFlow([&](ReviewErrorCode c, sdk::ReviewInfo ticket) {
    seen.push_back(std::string("request ") + sdk::ToString(c));
    recording.LaunchReviewFlow(ticket, [&](ReviewErrorCode l) { seen.push_back(std::string("launch ") + sdk::ToString(l)); });
  });
  EXPECT_TRUE(seen.empty());
  Frames(2);
  recording.requestResult = ReviewErrorCode::InternalError;
  recording.RequestReviewFlow([&](ReviewErrorCode c, sdk::ReviewInfo t) {
    seen.push_back(std::string("request ") + sdk::ToString(c) + (t.valid() ? " ticket" : ""));
  });
  Frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"request NoError", "launch NoError", "request InternalError"}));
  EXPECT_EQ(recording.calls(), (std::vector<std::string>{"RequestReviewFlow", "LaunchReviewFlow 1", "RequestReviewFlow"}));
}

}  // namespace
