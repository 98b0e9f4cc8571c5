/*
 * Tests saved games on disk, from the client's requests down to the store. Most tests start signed
 * in and run a chain of Open, Commit and Read, in which the metadata from an open is passed to the
 * requests after it, and then look at the files in the cloud folder. Tables of cases cover
 * conflicts between two copies, refused names and damaged files. The tests at the end use the
 * store directly and do the risky step in a child process, so that a hang or a lowered file size
 * limit stays out of the test run.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <array>
#include <ostream>

#include "engine/core/log.h"
#include "engine/prefs/forked_run.h"
#include "engine/prefs/hostile_file.h"
#include "engine/prefs/temp_data_dir.h"
#include "sdk/games/saved_game_file.h"
#include "sdk/games/saved_game_store.h"
#include "sdk/games/saved_game_name.h"
#include "sdk/games/games_fixture.h"

namespace {

using test::Bytes;
using sdk::SavedGameStatus;

// A PNG's signature and header chunk: the client checks the signature, the game reads the picture.
const Bytes kCover = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 0};

// Every byte value, zeros and a prefs-file-like text: what is committed must come back unchanged.
Bytes Payload() {
  Bytes b;
  // The first byte is 0, so code that took the data for a C string would bring back nothing at
  // all. The zeros added at the end would likewise show any trimming of the tail.
  for (int i = 0; i < 256; ++i) b.push_back(std::uint8_t(i));
  const std::string xml = "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n<int name=\"Money\" value=\"500\" />\n</map>\n";
  b.insert(b.end(), xml.begin(), xml.end());
  b.insert(b.end(), 1000, 0);
  return b;
}

class SavedGamesTest : public test::GamesTest {
 protected:
  // Every test of this fixture begins signed in. A test that replaces services_ signs in again
  // itself.
  SavedGamesTest() { SignIn(); }
};

TEST_F(SavedGamesTest, ACommittedGameReadsBackByteForByteWithItsMetadata) {
  // A name with nothing stored opens successfully, at version 0 and with empty data. The first
  // commit then makes it version 1.
  const Opened fresh = Open("Skrellmarch");
  ASSERT_EQ(fresh.status, SavedGameStatus::Success);
  EXPECT_TRUE(fresh.game.isOpen);
  EXPECT_EQ(fresh.game.version, 0u);
  const Data empty = Read(fresh.game);
  EXPECT_EQ(empty.status, SavedGameStatus::Success);
  EXPECT_TRUE(empty.bytes.empty());

  sdk::SavedGameUpdate update = Update(4000, "Saved game at 12.05.2024 18:40:00");
  update.coverImagePng = kCover;
  const Opened committed = Commit(fresh.game, update, Payload());
  ASSERT_EQ(committed.status, SavedGameStatus::Success);
  // A commit closes the game: the metadata it returns is not open, so the next read or commit
  // needs a new Open.
  EXPECT_FALSE(committed.game.isOpen);
  EXPECT_EQ(committed.game.version, 1u);

  // As a later process sees it.
  services_ = MakeServices();
  SignIn();
  const Opened again = Open("Skrellmarch");
  ASSERT_EQ(again.status, SavedGameStatus::Success);
  EXPECT_EQ(again.game.description, "Saved game at 12.05.2024 18:40:00");
  EXPECT_EQ(again.game.playedTime, std::chrono::seconds(4000));
  // This is the size of the committed data alone, not of the file that also carries the metadata.
  EXPECT_EQ(again.game.dataSize, Payload().size());
  EXPECT_GT(again.game.lastModified.time_since_epoch().count(), 0);
  ASSERT_FALSE(again.game.coverImagePath.empty());
  EXPECT_EQ(again.game.coverImagePath, Cloud() / "Skrellmarch.png");
  EXPECT_EQ(ReadFile(again.game.coverImagePath), kCover);
  const Data back = Read(again.game);
  EXPECT_EQ(back.status, SavedGameStatus::Success);
  EXPECT_EQ(back.bytes, Payload());

  // A commit that changes only the data keeps the description, played time and cover.
  const Opened second = Commit(again.game, {}, Text("v2"));
  ASSERT_EQ(second.status, SavedGameStatus::Success);
  const Opened third = Open("Skrellmarch");
  EXPECT_EQ(third.game.description, "Saved game at 12.05.2024 18:40:00");
  EXPECT_EQ(third.game.playedTime, std::chrono::seconds(4000));
  EXPECT_EQ(ReadFile(third.game.coverImagePath), kCover);
  EXPECT_EQ(Read(third.game).bytes, Text("v2"));
  // Every write went through a temporary file that is gone now.
  EXPECT_EQ(CloudFiles(), (std::vector<std::string>{"Skrellmarch.png", "Skrellmarch.vsave", "account.json"}));
}

// Two copies opened before either commits: the second commit is from a stale copy, and the next
// open keeps one of the two by the strategy.
struct ConflictCase {
  const char* name;
  sdk::ConflictResolutionStrategy strategy;
  long long storedSeconds;  // the first commit's played time
  long long staleSeconds;   // the second, stale commit's
  // This is the description of the version that should survive. With " data" added it is also the
  // expected content, so a mix of one version's metadata with the other's data fails the test.
  const char* kept;
};
// GoogleTest finds this function by argument-dependent lookup and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo(const ConflictCase& c, std::ostream* os) { *os << c.name; }

class ConflictTest : public SavedGamesTest, public testing::WithParamInterface<ConflictCase> {};

TEST_P(ConflictTest, TheOpenKeepsOneVersionByTheStrategy) {
  const ConflictCase& c = GetParam();
  const Opened first = Open("Skrellmarch");
  const Opened copy = Open("Skrellmarch");
  ASSERT_EQ(Commit(first.game, Update(c.storedSeconds, "stored"), Text("stored data")).status, SavedGameStatus::Success);
  // The stale commit is not refused. It reports success and waits in a file of its own, beside the
  // stored game, until an open settles the two.
  ASSERT_EQ(Commit(copy.game, Update(c.staleSeconds, "stale"), Text("stale data")).status, SavedGameStatus::Success);
  EXPECT_TRUE(std::filesystem::exists(Cloud() / "Skrellmarch.vsave.pending"));

  // The strategy comes with the open, not with the commits. With 600 seconds stored and 900 in the
  // waiting version, UseLongestPlaytime keeps the waiting one, while UseOriginal keeps the stored
  // one.
  const Opened settled = Open("Skrellmarch", c.strategy);
  ASSERT_EQ(settled.status, SavedGameStatus::Success);
  EXPECT_EQ(settled.game.description, c.kept);
  EXPECT_EQ(Read(settled.game).bytes, Text(std::string(c.kept) + " data"));
  EXPECT_FALSE(std::filesystem::exists(Cloud() / "Skrellmarch.vsave.pending"));
  // The settled game is one new version: a copy opened before the conflict is stale again.
  EXPECT_EQ(settled.game.version, 2u);
  // This copy was opened at version 0 and the stored game is now at 2, so the read fails instead
  // of returning bytes that do not belong to the copy's metadata.
  EXPECT_EQ(Read(first.game).status, SavedGameStatus::InternalError);
}

// The times are chosen so that played time cannot explain the other strategies' results:
// UseOriginal keeps the shorter stored game, and UseMostRecentlySaved keeps the shorter newer one.
// The names become parts of test names, so they hold letters only.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConflictTest,
    testing::Values(
        ConflictCase{"LongerStaleCommitWins", sdk::ConflictResolutionStrategy::UseLongestPlaytime, 600, 900, "stale"},
        ConflictCase{"LongerStoredGameWins", sdk::ConflictResolutionStrategy::UseLongestPlaytime, 900, 600, "stored"},
        ConflictCase{"EqualTimesKeepTheNewer", sdk::ConflictResolutionStrategy::UseLongestPlaytime, 600, 600, "stale"},
        ConflictCase{"OriginalKeepsTheStored", sdk::ConflictResolutionStrategy::UseOriginal, 600, 900, "stored"},
        ConflictCase{"MostRecentKeepsTheNewer", sdk::ConflictResolutionStrategy::UseMostRecentlySaved, 900, 600, "stale"}),
    [](const testing::TestParamInfo<ConflictCase>& info) { return std::string(info.param.name); });

struct NameCase {
  const char* label;
  // A std::string and not a character pointer, because one case has a zero byte inside and must
  // keep all three of its characters.
  std::string name;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

class RefusedNameTest : public SavedGamesTest, public testing::WithParamInterface<NameCase> {};

TEST_P(RefusedNameTest, NoRequestReachesAPathOutsideTheCloudFolder) {
  const std::string& name = GetParam().name;
  EXPECT_FALSE(sdk::SavedGameName::IsValid(name));
  EXPECT_EQ(Open(name).status, SavedGameStatus::BadInputError);
  // Open gives no usable metadata for such a name, so the requests below get one built by hand and
  // marked open. Each of them has to check the name itself and cannot rely on Open having done so.
  sdk::SavedGameMetadata forged;  // as if the game had filled one in itself
  forged.name = name;
  forged.isOpen = true;
  EXPECT_EQ(Commit(forged, Update(1, "x"), Text("x")).status, SavedGameStatus::BadInputError);
  EXPECT_EQ(Read(forged).status, SavedGameStatus::BadInputError);
  // Delete takes no completion here, so the test runs a frame and judges by the files that are
  // left.
  games().Delete(forged);
  Frames(1);
  // Sign-in was the only request that succeeded, so account.json must be the only file.
  EXPECT_EQ(CloudFiles(), std::vector<std::string>{"account.json"});
  std::vector<std::string> outside;
  // A name like "../x", joined to the cloud folder's path, would put its file right here beside
  // the folder.
  for (const auto& e : std::filesystem::directory_iterator(dataDir_)) outside.push_back(e.path().filename().string());
  EXPECT_EQ(outside, std::vector<std::string>{"cloud"});
}

// The control character case is put together from two pieces because a hex escape takes in every
// hex digit after it: "\x01b" would be the single character 0x1B. The longest name is one
// character over the limit, and the next test accepts one of exactly kMaxLength.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedNameTest,
    testing::Values(NameCase{"ParentThenName", "../x"}, NameCase{"Slash", "a/b"}, NameCase{"Empty", ""},
                    NameCase{"Parent", ".."}, NameCase{"Dot", "."}, NameCase{"Backslash", "a\\b"},
                    NameCase{"ControlCharacter", std::string("a\x01") + "b"}, NameCase{"Newline", "a\nb"},
                    NameCase{"NulInside", std::string("a\0b", 3)}, NameCase{"Absolute", "/etc/passwd"},
                    NameCase{"Hidden", ".account"}, NameCase{"Space", "my save"}, NameCase{"Cyrillic", "Сохранение"},
                    NameCase{"TooLong", std::string(sdk::SavedGameName::kMaxLength + 1, 'a')}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

// The name "a..b" is accepted although it contains two dots, since it is a single path component
// and does not lead to a parent folder.
TEST(SavedGameNameTest, AcceptsPlainNamesUpToTheLimit) {
  for (const std::string& name : {std::string("Skrellmarch"), std::string("save-1_2.3~"), std::string("a..b"),
                                 std::string(sdk::SavedGameName::kMaxLength, 'z')})
    EXPECT_TRUE(sdk::SavedGameName::IsValid(name)) << name;
}

// A good saved game on disk, damaged in one way: the request fails, nothing crashes, nothing is lost.
struct DamageCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything. Each edits the
  // bytes in memory, and the test writes them back.
  void (*damage)(Bytes& file);
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

// Re-stamps the checksum, so a damage inside the metadata is found by the metadata checks.
void Restamp(Bytes& file) {
  // This is the common CRC-32, computed bit by bit: it starts from all ones, uses the reflected
  // polynomial and inverts the result. It covers everything but the last four bytes, where the
  // checksum itself is kept, so the file must have at least four bytes.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i + 4 < file.size(); ++i) {
    crc ^= file[i];
    for (int k = 0; k < 8; ++k) crc = (crc & 1u) != 0 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  crc ^= 0xFFFFFFFFu;
  // The checksum is stored with its low byte first: 0x11223344 is written as 44 33 22 11.
  for (int i = 0; i < 4; ++i) file[file.size() - 4 + std::size_t(i)] = std::uint8_t(crc >> (8 * i));
}
// The metadata's JSON begins here, right after bytes 20 to 27, which the two length cases
// overwrite.
constexpr std::size_t kMetadataAt = 28;

class DamagedFileTest : public SavedGamesTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, FailsTheRequestAndKeepsTheFile) {
  const Opened fresh = Open("Skrellmarch");
  ASSERT_EQ(Commit(fresh.game, Update(60, "good"), Payload()).status, SavedGameStatus::Success);
  const std::filesystem::path file = Cloud() / "Skrellmarch.vsave";
  Bytes bytes = ReadFile(file);
  GetParam().damage(bytes);
  WriteFile(file, bytes);

  engine::LogCapture log;
  // A damaged game must not look like an absent one, which would open successfully at version 0
  // with no data.
  EXPECT_EQ(Open("Skrellmarch").status, SavedGameStatus::InternalError);
  EXPECT_TRUE(log.Contains("cannot be opened"));
  EXPECT_EQ(ReadFile(file), bytes);  // left as it was, for the player or a later fix
  EXPECT_TRUE(services_->localSavedGames().store().List().empty());  // and left out of the selection
}

// The last two cases stamp a matching checksum, so only the checks of the metadata itself can
// refuse them. In HugeLength, eight 0xFF bytes read as one 64-bit number are its largest value;
// adding an offset to it wraps round to a small sum, so a bounds check made by addition would let
// it pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFileTest,
    testing::Values(
        DamageCase{"Empty", [](Bytes& f) { f.clear(); }},
        DamageCase{"CutOff", [](Bytes& f) { f.resize(f.size() / 2); }},
        DamageCase{"BadHeader", [](Bytes& f) { f[0] = 'X'; }},
        DamageCase{"UnknownFormat", [](Bytes& f) { f[8] = 9; }},
        DamageCase{"LengthPastTheEnd", [](Bytes& f) { f[20] = 0xFF; f[21] = 0xFF; }},
        DamageCase{"HugeLength", [](Bytes& f) { for (int i = 20; i < 28; ++i) f[std::size_t(i)] = 0xFF; }},
        DamageCase{"FlippedDataByte", [](Bytes& f) { f[f.size() - 10] ^= 0x40; }},
        DamageCase{"ExtraBytes", [](Bytes& f) { f.push_back(0); }},
        DamageCase{"MetadataNotJson", [](Bytes& f) { f[kMetadataAt] = '#'; Restamp(f); }},
        DamageCase{"MetadataOfAnotherGame", [](Bytes& f) {
          // The name has to lie within the first 30 bytes of the metadata. If it moved further
          // back, find would return npos and the write below would land outside the file.
          const std::string m(f.begin() + kMetadataAt, f.begin() + kMetadataAt + 30);
          const auto at = m.find("Skrellmarch");
          // One letter is swapped for another, so all lengths stay right and the JSON still
          // parses; only the name no longer matches the file's.
          f[kMetadataAt + at] = 'Z';
          Restamp(f);
        }}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(SavedGamesTest, ACommitOverADamagedGameSetsTheOldFileAside) {
  std::filesystem::create_directories(Cloud());
  WriteFile(Cloud() / "Skrellmarch.vsave", Text("not a saved game"));
  // Opening fails; committing from a fresh copy still saves the player's progress.
  EXPECT_EQ(Open("Skrellmarch").status, SavedGameStatus::InternalError);
  // The failed open gives nothing to commit with, so the metadata is built by hand, with its
  // version left at the default.
  sdk::SavedGameMetadata fresh;
  fresh.name = "Skrellmarch";
  fresh.isOpen = true;
  ASSERT_EQ(Commit(fresh, Update(5, "new"), Text("new data")).status, SavedGameStatus::Success);
  // The old bytes are kept under a name of their own instead of being overwritten, so whatever
  // they held can still be looked at.
  EXPECT_EQ(ReadFile(Cloud() / "Skrellmarch.vsave.broken-1"), Text("not a saved game"));
  EXPECT_EQ(Read(Open("Skrellmarch").game).bytes, Text("new data"));
}

TEST_F(SavedGamesTest, RequestsNeedASignedInPlayerAnOpenGameAndAPngCover) {
  Opened opened = Open("Skrellmarch");
  // The copy differs from the opened game in this one flag, so a refusal can only be due to
  // isOpen.
  sdk::SavedGameMetadata closed = opened.game;
  closed.isOpen = false;
  EXPECT_EQ(Read(closed).status, SavedGameStatus::BadInputError);
  EXPECT_EQ(Commit(closed, {}, Text("x")).status, SavedGameStatus::BadInputError);
  // These bytes are the start of a JPEG: a picture, but without the PNG signature.
  sdk::SavedGameUpdate jpeg;
  jpeg.coverImagePng = Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F'};
  EXPECT_EQ(Commit(opened.game, jpeg, Text("x")).status, SavedGameStatus::BadInputError);
  sdk::SavedGameUpdate negative;
  negative.playedTime = std::chrono::milliseconds(-1);
  EXPECT_EQ(Commit(opened.game, negative, Text("x")).status, SavedGameStatus::BadInputError);
  // Neither the open nor any of the refused commits may leave a saved game behind.
  EXPECT_FALSE(std::filesystem::exists(Cloud() / "Skrellmarch.vsave"));

  services_->SignOut();
  EXPECT_EQ(Open("Skrellmarch").status, SavedGameStatus::AuthenticationError);
  EXPECT_EQ(Commit(opened.game, {}, Text("x")).status, SavedGameStatus::AuthenticationError);
  // The player is still signed out at this point, so the timeout also shows that being offline is
  // reported ahead of the missing sign-in.
  services_->settings().offline = true;
  EXPECT_EQ(Open("Skrellmarch").status, SavedGameStatus::TimeoutError);
}

}  // namespace

namespace {

// Whatever else sits where a saved game or its waiting version belongs is a damaged game: it is
// neither read without end nor waited on, and the list leaves it out.
class HostileSavedGameTest : public ::testing::TestWithParam<std::tuple<engine::HostileFile::Case, bool>> {};

TEST_P(HostileSavedGameTest, IsDamagedNotAHang) {
  const auto& [hostile, pending] = GetParam();
  const std::filesystem::path cloud = std::filesystem::path(::testing::TempDir()) /
                                      ("vornhaul-hostile-cloud-" + std::string(hostile.name) + (pending ? "-pending" : ""));
  // The folder's name includes the case and the slot, so the cases do not meet, and it is cleared
  // first in case an earlier run ended before its own cleanup.
  std::filesystem::remove_all(cloud);
  std::filesystem::create_directories(cloud);
  const sdk::SavedGameStore store(cloud);
  engine::HostileFile::Plant(hostile.kind, store.PathOf("Slot1", pending), 64u << 20);
  // A failed assertion in the child would not count in the parent. The child therefore returns
  // what went wrong as text, and the comparison shows it.
  EXPECT_EQ(engine::ForkedRun::Within(10,
                                      [&] {
                                        engine::LogCapture quiet;
                                        sdk::SavedGameRecord record;
                                        std::string error;
                                        const auto load = store.Read("Slot1", pending, record, error);
                                        if (load != sdk::SavedGameStore::Load::Damaged) return "read as " + std::to_string(int(load));
                                        if (error.find("Slot1") == std::string::npos) return "the error does not name the file: " + error;
                                        return store.List().empty() ? std::string("damaged") : std::string("damaged but listed");
                                      }),
            "damaged");
  std::filesystem::remove_all(cloud);
}

// Combine pairs each kind of file with both places, so each is tried once as the stored game and
// once as the waiting version.
INSTANTIATE_TEST_SUITE_P(Kinds, HostileSavedGameTest,
                         ::testing::Combine(::testing::ValuesIn(engine::HostileFile::All()), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Waiting" : "Stored");
                         });

// A commit cut off part-way (the disk full, the file size limit reached) must leave the stored game
// exactly as it was; the limit is set in a child so the cut lands inside the new file's bytes.
TEST(SavedGameStoreCutTest, AWriteCutShortLeavesTheStoredGameWhole) {
  const std::filesystem::path cloud = std::filesystem::path(::testing::TempDir()) / "vornhaul-cut-cloud";
  std::filesystem::remove_all(cloud);
  const sdk::SavedGameStore store(cloud);
  sdk::SavedGameRecord record;
  record.name = "Slot1";
  record.version = 1;
  record.data = Payload();
  std::string error;
  ASSERT_TRUE(store.Write(record, false, error)) << error;
  // The whole file is kept, not just the record, so that any changed byte shows in the comparison
  // after the cut.
  const std::string before = engine::TempDataDir::Read(store.PathOf("Slot1", false));

  EXPECT_EQ(engine::ForkedRun::Within(10,
                                      [&] {
                                        sdk::SavedGameRecord bigger = record;
                                        bigger.version = 2;
                                        bigger.data.insert(bigger.data.end(), 4 * before.size(), 7);
                                        ::signal(SIGXFSZ, SIG_IGN);
                                        // The limit must allow part of the new file and not all of
                                        // it. If the old file has 1500 bytes, the data grows by
                                        // 6000 while the limit is 3000. With SIGXFSZ ignored, the
                                        // write past the limit fails with an error instead of
                                        // killing the child, so Write can report it.
                                        const rlimit limit{before.size() * 2, before.size() * 2};
                                        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("cannot limit");
                                        std::string problem;
                                        return std::string(store.Write(bigger, false, problem) ? "written" : "refused");
                                      }),
            "refused");
  // The parent has no limit set and reads the same path the child tried to replace. The bytes must
  // match, and the record must still load as version 1.
  EXPECT_EQ(engine::TempDataDir::Read(store.PathOf("Slot1", false)), before);
  sdk::SavedGameRecord read;
  ASSERT_EQ(store.Read("Slot1", false, read, error), sdk::SavedGameStore::Load::Found) << error;
  EXPECT_EQ(read.version, 1u);
  std::filesystem::remove_all(cloud);
}

}  // namespace
