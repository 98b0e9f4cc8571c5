/*
 * Checks the saved game selection screen from request to answer: which rows it lists and how it
 * pages them, what a press reports, and what happens when no page can be shown. Tests write
 * records straight into the local store, ask for the screen, press its buttons, and then run
 * frames, because the answer comes in a later frame and not inside the call or the click. The
 * callback leaves its result in fields of the fixture, so run a frame before reading them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "sdk/games/games_fixture.h"
#include "sdk/games/saved_game_select_page.h"
#include "sdk/games/saved_game_store.h"

namespace {

using sdk::SavedGameSelectPage;
using sdk::SavedGameStatus;

class SelectSavedGameTest : public test::GamesTest {
 protected:
  SelectSavedGameTest() { SignIn(); }

  // Saved games stamped a minute apart, the first oldest.
  void Store(const std::vector<std::string>& names) {
    const sdk::SavedGameStore& store = services_->localSavedGames().store();
    for (std::size_t i = 0; i < names.size(); ++i) {
      sdk::SavedGameRecord r;
      r.name = names[i];
      r.description = "Saved game " + std::to_string(i);
      r.playedTimeMs = 3900000;  // 1 h 05 min
      r.modifiedMs = 1715000000000 + std::int64_t(i) * 60000;
      r.version = 1;
      r.data = test::Bytes{1, 2, 3};
      std::string error;
      // A failed ASSERT leaves Store only, not the test that called it, so the test body goes on
      // after the failure is recorded.
      ASSERT_TRUE(store.Write(r, false, error)) << error;
    }
  }
  void Show(int maxDisplayed, bool allowCreate = true, bool allowDelete = true) {
    games().ShowSelectSavedGameUI("Select saved game", maxDisplayed, allowCreate, allowDelete,
                                  [this](SavedGameStatus s, const std::optional<sdk::SavedGameMetadata>& g) {
                                    EXPECT_TRUE(OnMainThread());
                                    status_ = s;
                                    picked_ = g;
                                    // Counted rather than flagged, so that a request answered
                                    // twice shows up as a wrong total.
                                    ++answers_;
                                  });
  }
  sdk::ServicePage* Page() const { return sdk::ServicePage::Find(SavedGameSelectPage::kPage); }
  // Reads the rows now on the page, in the order the component search returns them; other buttons
  // under the content, such as a row's delete button, are dropped by object name. A page must be
  // open.
  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    for (engine::Button* b : Page()->content->GetComponentsInChildren<engine::Button>())
      if (b->gameObject().name() == SavedGameSelectPage::kRow)
        names.push_back(b->gameObject().transform().Find("Name")->gameObject().GetComponent<engine::Text>()->text);
    return names;
  }
  // Searches afresh on each call, because deleting and paging change the rows. Past the last row
  // it returns null.
  engine::Button* Row(std::size_t i) const {
    std::vector<engine::Button*> rows;
    for (engine::Button* b : Page()->content->GetComponentsInChildren<engine::Button>())
      if (b->gameObject().name() == SavedGameSelectPage::kRow) rows.push_back(b);
    return i < rows.size() ? rows[i] : nullptr;
  }

  // Empty until the first answer, which lets a check for a status fail when none has come; after
  // that it keeps the last one across Show calls.
  std::optional<SavedGameStatus> status_;
  std::optional<sdk::SavedGameMetadata> picked_;
  int answers_ = 0;
};

TEST_F(SelectSavedGameTest, ListsTheNewestFirstWithTheirDetails) {
  Store({"Alpha", "Bravo", "Charlie"});
  Show(5);
  ASSERT_NE(Page(), nullptr);
  EXPECT_EQ(Page()->title->text, "Select saved game");
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Charlie", "Bravo", "Alpha"}));
  engine::Transform& row = Row(0)->transform();
  EXPECT_EQ(row.Find("Description")->gameObject().GetComponent<engine::Text>()->text, "Saved game 2");
  EXPECT_EQ(row.Find("PlayedTime")->gameObject().GetComponent<engine::Text>()->text, "Played 1 h 05 min");
  // rfind with position 0 is a prefix test; the rest of the date is left open.
  EXPECT_EQ(row.Find("Modified")->gameObject().GetComponent<engine::Text>()->text.rfind("Saved 20", 0), 0u);
  EXPECT_NE(row.Find(SavedGameSelectPage::kDeleteButton), nullptr);
  EXPECT_NE(Page()->FindButton(SavedGameSelectPage::kNewButton), nullptr);
  EXPECT_NE(Page()->FindButton(SavedGameSelectPage::kCancelButton), nullptr);
  Frames(2);
  EXPECT_EQ(answers_, 0);  // the screen waits for the player

  Click(Row(1));
  EXPECT_EQ(answers_, 0);
  Frames(1);
  ASSERT_EQ(answers_, 1);
  EXPECT_EQ(status_, SavedGameStatus::Success);
  ASSERT_TRUE(picked_.has_value());
  EXPECT_EQ(picked_->name, "Bravo");
  EXPECT_FALSE(picked_->isOpen);  // picking is not opening: the game opens it by name
  EXPECT_EQ(Page(), nullptr);
}

struct ListCase {
  const char* name;
  int stored;
  int maxDisplayed;
  // The smallest of stored, maxDisplayed and the page size: 8 stored with 7 asked still gives 5.
  std::size_t rowsOnFirstPage;
  bool paged;
};
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class SelectListTest : public SelectSavedGameTest, public testing::WithParamInterface<ListCase> {};

TEST_P(SelectListTest, ShowsAtMostTheAskedNumber) {
  const ListCase& c = GetParam();
  std::vector<std::string> names;
  for (int i = 0; i < c.stored; ++i) names.push_back("Save" + std::to_string(i));
  Store(names);
  Show(c.maxDisplayed);
  ASSERT_NE(Page(), nullptr);
  EXPECT_EQ(RowNames().size(), c.rowsOnFirstPage);
  EXPECT_EQ(Page()->FindText(SavedGameSelectPage::kEmptyText) != nullptr, c.stored == 0);
  engine::Button* next = Page()->FindButton(SavedGameSelectPage::kNextButton);
  ASSERT_EQ(next != nullptr, c.paged);
  if (!c.paged) return;
  EXPECT_FALSE(Page()->FindButton(SavedGameSelectPage::kPreviousButton)->interactable());
  Click(next);
  // For TwoPages, min(8, 7) is 7, so the second page has 7 - 5 = 2 rows. They are there as soon as
  // the click returns, with no frame run.
  const std::size_t shown = std::size_t(std::min(c.stored, c.maxDisplayed));
  EXPECT_EQ(RowNames().size(), shown - SavedGameSelectPage::kRowsPerPage);
  EXPECT_FALSE(next->interactable());
  // Newest first, the first page holds Save7 down to Save3, so the second opens with number 8 - 1
  // - 5 = 2, Save2.
  EXPECT_EQ(RowNames().front(), "Save" + std::to_string(c.stored - 1 - int(SavedGameSelectPage::kRowsPerPage)));
}

// Five stored rows fill one page and must not bring up the paging buttons. In TwoPages the limit
// of 7 drops Save0, the oldest of eight.
INSTANTIATE_TEST_SUITE_P(Cases, SelectListTest,
                         testing::Values(ListCase{"None", 0, 5, 0, false}, ListCase{"FewerThanAsked", 2, 5, 2, false},
                                         ListCase{"MoreThanAsked", 4, 2, 2, false},
                                         ListCase{"ExactlyAPage", 5, 5, 5, false},
                                         ListCase{"TwoPages", 8, 7, 5, true}),
                         [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST_F(SelectSavedGameTest, CreateCancelAndDeleteFromTheScreen) {
  Store({"Alpha", "Bravo"});
  Show(5);
  // Bravo is the newer of the two, so it is row 0. Its row and its file are both gone when the
  // click returns; no frame is needed.
  Click(Row(0)->transform().Find(SavedGameSelectPage::kDeleteButton)->gameObject().GetComponent<engine::Button>());
  EXPECT_EQ(RowNames(), std::vector<std::string>{"Alpha"});
  EXPECT_FALSE(std::filesystem::exists(Cloud() / "Bravo.vsave"));
  Frames(1);
  EXPECT_EQ(answers_, 0);  // deleting keeps the screen open
  Click(Page()->FindButton(SavedGameSelectPage::kNewButton));
  Frames(1);
  EXPECT_EQ(status_, SavedGameStatus::Success);
  // Success with no metadata means the player asked for a new saved game.
  EXPECT_FALSE(picked_.has_value());

  Show(5, /*allowCreate=*/false, /*allowDelete=*/false);
  EXPECT_EQ(Page()->FindButton(SavedGameSelectPage::kNewButton), nullptr);
  EXPECT_EQ(Row(0)->transform().Find(SavedGameSelectPage::kDeleteButton), nullptr);
  Click(Page()->FindButton(SavedGameSelectPage::kCancelButton));
  Frames(1);
  EXPECT_EQ(status_, SavedGameStatus::UserCanceled);
  EXPECT_EQ(answers_, 2);
  EXPECT_EQ(Page(), nullptr);
}

TEST_F(SelectSavedGameTest, ANewRequestOrASignOutEndsTheScreenOnShow) {
  Show(5);
  Show(5);  // replaces the first, which ends as cancelled
  Frames(1);
  EXPECT_EQ(answers_, 1);
  EXPECT_EQ(status_, SavedGameStatus::UserCanceled);
  EXPECT_EQ(sdk::ServicePage::OpenPages().size(), 1u);
  services_->SignOut();
  Frames(1);
  EXPECT_EQ(answers_, 2);
  EXPECT_EQ(Page(), nullptr);
  Show(5);
  Frames(1);
  EXPECT_EQ(status_, SavedGameStatus::AuthenticationError);
  EXPECT_EQ(Page(), nullptr);
  // Four requests, four answers: a limit of zero, too, must not leave the caller waiting.
  Show(0);
  Frames(1);
  EXPECT_EQ(answers_, 4);
}

struct HeadlessCase {
  const char* name;
  sdk::GamesSettings::HeadlessSelection selection;
  bool allowCreate;
  SavedGameStatus status;
  std::optional<std::string> picked;
};
void PrintTo(const HeadlessCase& c, std::ostream* os) { *os << c.name; }

class HeadlessSelectTest : public SelectSavedGameTest, public testing::WithParamInterface<HeadlessCase> {};

TEST_P(HeadlessSelectTest, SettlesByTheSettingWithoutAPage) {
  const HeadlessCase& c = GetParam();
  Store({"Alpha", "Bravo"});
  services_->settings().headlessSelection = c.selection;
  sdk::PageBuilder::SetHeadless(true);
  Show(5, c.allowCreate);
  EXPECT_EQ(answers_, 0);
  Frames(1);
  EXPECT_TRUE(sdk::ServicePage::OpenPages().empty());
  EXPECT_EQ(status_, c.status);
  EXPECT_EQ(picked_.has_value(), c.picked.has_value());
  // The EXPECT above does not stop the test, so both must be checked before either is read.
  if (c.picked && picked_) {
    EXPECT_EQ(picked_->name, *c.picked);
  }
}

using Selection = sdk::GamesSettings::HeadlessSelection;
// CreateNew depends on allowCreate: where creating is not offered it ends as cancelled. MostRecent
// gives Bravo, stamped a minute after Alpha.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessSelectTest,
    testing::Values(HeadlessCase{"Cancel", Selection::Cancel, true, SavedGameStatus::UserCanceled, std::nullopt},
                    HeadlessCase{"CreateNew", Selection::CreateNew, true, SavedGameStatus::Success, std::nullopt},
                    HeadlessCase{"CreateNotOffered", Selection::CreateNew, false, SavedGameStatus::UserCanceled, std::nullopt},
                    HeadlessCase{"MostRecent", Selection::MostRecent, true, SavedGameStatus::Success, "Bravo"}),
    [](const testing::TestParamInfo<HeadlessCase>& info) { return std::string(info.param.name); });

// Time is cut down to whole minutes, never rounded up: 12 * 60000 + 59999 ms is still 12 min.
// Minutes after an hour have two digits, and a negative time reads like one under a minute.
TEST(SavedGameSelectPageTest, PlayedTimeReadsInHoursAndMinutes) {
  using std::chrono::milliseconds;
  EXPECT_EQ(SavedGameSelectPage::PlayedTimeText(milliseconds(59999)), "< 1 min");
  EXPECT_EQ(SavedGameSelectPage::PlayedTimeText(milliseconds(12 * 60000 + 59999)), "12 min");
  EXPECT_EQ(SavedGameSelectPage::PlayedTimeText(milliseconds(60 * 60000)), "1 h 00 min");
  EXPECT_EQ(SavedGameSelectPage::PlayedTimeText(milliseconds(125 * 60000)), "2 h 05 min");
  EXPECT_EQ(SavedGameSelectPage::PlayedTimeText(milliseconds(-5)), "< 1 min");
}

}  // namespace
