#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/temp_data_dir.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using LoadResult = PreferenceStore::LoadResult;

// Counts error lines: a lost save must be reported as an error, not a passing remark.
class ErrorCounter {
 public:
  ErrorCounter()
      : id_(Log::AddListener([this](LogLevel level, std::string_view) {
          if (level == LogLevel::Error) ++errors_;
        })) {}
  ~ErrorCounter() { Log::RemoveListener(id_); }
  int errors() const { return errors_; }

 private:
  int errors_ = 0;
  int id_;
};

std::string GoodFile() {
  return PreferenceDocument::Write({{"Money", 900}, {"LastCar", std::string("Car2")}, {"Music", 0.25f}});
}

class PreferenceStoreRecoveryTest : public ::testing::Test {
 protected:
  std::filesystem::path MainFile() const { return dir_.path() / PreferenceStore::kFileName; }
  std::filesystem::path BackupFile() const { return MainFile().string() + ".bak"; }
  std::filesystem::path SetAsideFile(int n) const { return MainFile().string() + ".broken-" + std::to_string(n); }

  void ExpectBackupContents(const PreferenceStore& store) {
    EXPECT_EQ(store.GetInt("Money"), 900);
    EXPECT_EQ(store.GetString("LastCar"), "Car2");
    EXPECT_EQ(store.GetFloat("Music"), 0.25f);
  }

  TempDataDir dir_;
};

struct BrokenMain {
  const char* name;
  std::string bytes;
  friend void PrintTo(const BrokenMain& c, std::ostream* os) { *os << c.name; }
};

class BrokenMainWithBackupTest : public PreferenceStoreRecoveryTest,
                                 public ::testing::WithParamInterface<BrokenMain> {};

TEST_P(BrokenMainWithBackupTest, LoadsTheBackupAndKeepsTheBrokenFileAside) {
  TempDataDir::Write(MainFile(), GetParam().bytes);
  TempDataDir::Write(BackupFile(), GoodFile());

  LogCapture log;
  ErrorCounter counter;
  PreferenceStore store(dir_.path());
  ASSERT_EQ(store.Load(), LoadResult::kRestoredFromBackup);
  ExpectBackupContents(store);
  EXPECT_EQ(store.entries().size(), 3u);
  EXPECT_TRUE(store.dirty()) << "the next save must write the main file again";

  EXPECT_EQ(TempDataDir::Read(SetAsideFile(1)), GetParam().bytes);
  EXPECT_THAT(store.setAsideFiles(), ::testing::ElementsAre(SetAsideFile(1)));
  EXPECT_FALSE(std::filesystem::exists(MainFile()));
  EXPECT_GE(counter.errors(), 1);
  EXPECT_THAT(log.text(), HasSubstr(MainFile().string() + " is broken"));
  EXPECT_THAT(log.text(), HasSubstr(SetAsideFile(1).string()));
  EXPECT_THAT(log.text(), HasSubstr(BackupFile().string()));

  // The backup is not replaced by the first save: it is the only good copy until the main file is back.
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(TempDataDir::Read(MainFile()), GoodFile());
  EXPECT_EQ(TempDataDir::Read(BackupFile()), GoodFile());
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenMainWithBackupTest,
    ::testing::Values(BrokenMain{"Truncated", GoodFile().substr(0, GoodFile().size() / 2)},
                      BrokenMain{"Garbage", std::string("\0\x13\xFFgarbage<<>>&;\n", 16)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreRecoveryTest, AMissingMainFileIsRestoredFromTheBackupWithAWarning) {
  TempDataDir::Write(BackupFile(), GoodFile());
  LogCapture log;
  ErrorCounter counter;
  PreferenceStore store(dir_.path());
  ASSERT_EQ(store.Load(), LoadResult::kRestoredFromBackup);
  ExpectBackupContents(store);
  EXPECT_TRUE(store.dirty());
  EXPECT_TRUE(store.setAsideFiles().empty());
  EXPECT_EQ(counter.errors(), 0);
  EXPECT_THAT(log.text(), HasSubstr(BackupFile().string()));
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(TempDataDir::Read(MainFile()), GoodFile());
}

TEST_F(PreferenceStoreRecoveryTest, ABrokenFileWithoutBackupStartsEmptyButKeepsTheBytes) {
  const std::string broken = GoodFile().substr(0, 80);
  TempDataDir::Write(MainFile(), broken);
  LogCapture log;
  ErrorCounter counter;
  PreferenceStore store(dir_.path());
  ASSERT_EQ(store.Load(), LoadResult::kStartedEmpty);
  EXPECT_TRUE(store.entries().empty());
  EXPECT_EQ(TempDataDir::Read(SetAsideFile(1)), broken);
  EXPECT_EQ(counter.errors(), 1);
  EXPECT_THAT(log.text(), HasSubstr(SetAsideFile(1).string()));
  EXPECT_THAT(log.text(), HasSubstr("no backup"));

  // The next start finds no file at all, but must still point at the bytes kept aside.
  LogCapture nextStart;
  PreferenceStore again(dir_.path());
  ASSERT_EQ(again.Load(), LoadResult::kFresh);
  EXPECT_THAT(nextStart.text(), HasSubstr(SetAsideFile(1).string()));

  // Saving the fresh progress must not touch what was set aside.
  store.SetInt("Money", 5);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(TempDataDir::Read(SetAsideFile(1)), broken);
}

TEST_F(PreferenceStoreRecoveryTest, ALaterBrokenFileNeverReplacesAnEarlierOne) {
  TempDataDir::Write(MainFile(), "first broken");
  PreferenceStore first(dir_.path());
  ASSERT_EQ(first.Load(), LoadResult::kStartedEmpty);
  TempDataDir::Write(MainFile(), "second broken");
  PreferenceStore second(dir_.path());
  ASSERT_EQ(second.Load(), LoadResult::kStartedEmpty);
  EXPECT_EQ(TempDataDir::Read(SetAsideFile(1)), "first broken");
  EXPECT_EQ(TempDataDir::Read(SetAsideFile(2)), "second broken");
}

TEST_F(PreferenceStoreRecoveryTest, WhenNeitherFileReadsBothAreSetAsideAndNamed) {
  TempDataDir::Write(MainFile(), "<map><int name=\"Money\" value=\"x\" /></map>");
  TempDataDir::Write(BackupFile(), "<map");
  LogCapture log;
  ErrorCounter counter;
  PreferenceStore store(dir_.path());
  ASSERT_EQ(store.Load(), LoadResult::kStartedEmpty);
  const std::filesystem::path backupAside = BackupFile().string() + ".broken-1";
  EXPECT_THAT(store.setAsideFiles(), ::testing::ElementsAre(SetAsideFile(1), backupAside));
  EXPECT_EQ(TempDataDir::Read(backupAside), "<map");
  EXPECT_GE(counter.errors(), 1);
  EXPECT_THAT(log.text(), HasSubstr(SetAsideFile(1).string()));
  EXPECT_THAT(log.text(), HasSubstr(backupAside.string()));
}

// A file that exists but cannot be read at all (here a directory in its place) is as good as broken,
// and must be moved away rather than saved over.
TEST_F(PreferenceStoreRecoveryTest, AFileThatCannotBeReadIsMovedAsideNotSavedOver) {
  std::filesystem::create_directories(MainFile() / "something");
  PreferenceStore store(dir_.path());
  ASSERT_EQ(store.Load(), LoadResult::kStartedEmpty);
  EXPECT_TRUE(std::filesystem::exists(SetAsideFile(1) / "something"));
  store.SetInt("Money", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_THAT(TempDataDir::Read(MainFile()), HasSubstr("Money"));
}

// Bytes the file cannot carry, left by another writer or a damaged disk, are dropped at load with one
// line naming each key, and the file written back is text a strict XML reader accepts.
TEST_F(PreferenceStoreRecoveryTest, EntriesTheFileCannotCarryAreDroppedAtLoad) {
  const std::string withBadEntries =
      "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n"
      "    <string name=\"Bad\xFFKey\">x</string>\n"
      "    <int name=\"Bell&#7;\" value=\"1\" />\n"
      "    <string name=\"LastCar\">Car2</string>\n"
      "    <int name=\"Money\" value=\"900\" />\n"
      "    <float name=\"Music\" value=\"0.25\" />\n"
      "    <string name=\"NotACharacter\">\xEF\xBF\xBF</string>\n"
      "    <string name=\"RawBytes\">Car\xC3(</string>\n"
      "    <string name=\"Reference\">a&#1;b</string>\n"
      "    <string name=\"Surrogate\">\xED\xA0\x80</string>\n"
      "</map>\n";
  const struct {
    const char* name;
    bool inBackup;
    LoadResult result;
  } cases[] = {{"in the file", false, LoadResult::kLoaded}, {"in the backup", true, LoadResult::kRestoredFromBackup}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDataDir dir;
    const std::filesystem::path main = dir.path() / PreferenceStore::kFileName;
    TempDataDir::Write(c.inBackup ? std::filesystem::path(main.string() + ".bak") : main, withBadEntries);
    LogCapture log;
    PreferenceStore store(dir.path());
    ASSERT_EQ(store.Load(), c.result);
    ExpectBackupContents(store);
    EXPECT_EQ(store.entries().size(), 3u);
    EXPECT_TRUE(store.dirty()) << "the file must be written again without them";
    std::size_t lines = 0;
    for (char ch : log.text()) lines += ch == '\n';
    EXPECT_EQ(lines, 6u + (c.inBackup ? 1u : 0u)) << log.text();
    EXPECT_THAT(log.text(), HasSubstr("\"Bad\\xffKey\" in " + (c.inBackup ? main.string() + ".bak" : main.string())));
    EXPECT_THAT(log.text(), HasSubstr("\"Bell\\x07\""));
    EXPECT_THAT(log.text(), HasSubstr("\"Surrogate\""));

    ASSERT_TRUE(store.Save());
    const std::string written = TempDataDir::Read(main);
    EXPECT_EQ(written, GoodFile());
    EXPECT_TRUE(PreferenceDocument::IsStorable(written));
  }
}

// A broken file that cannot be moved aside holds bytes that exist nowhere else: the store starts from
// the backup, but no save may replace that file until a start has moved it away.
TEST_F(PreferenceStoreRecoveryTest, ABrokenFileThatCannotBeMovedAsideIsNeverSavedOver) {
  const std::string broken = "<map><int name=\"Money\" value=\"12";
  TempDataDir::Write(MainFile(), broken);
  TempDataDir::Write(BackupFile(), GoodFile());
  for (int n = 1; n <= PreferenceFiles::kMostSetAsideCopies; ++n) {
    ASSERT_EQ(::link(BackupFile().c_str(), SetAsideFile(n).c_str()), 0) << "cannot take the name " << n;
  }

  LogCapture log;
  {
    PreferenceStore store(dir_.path());
    ASSERT_EQ(store.Load(), LoadResult::kRestoredFromBackup);
    ExpectBackupContents(store);
    EXPECT_TRUE(store.setAsideFiles().empty());
    store.SetInt("Money", 1000);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save()) << "nor on a later try";
    EXPECT_TRUE(store.dirty());
    EXPECT_THAT(log.text(), HasSubstr("nothing will be saved over it"));
  }
  EXPECT_EQ(TempDataDir::Read(MainFile()), broken);
  EXPECT_EQ(TempDataDir::Read(BackupFile()), GoodFile());

  // Once a name is free the next start moves the file there and saves again.
  ASSERT_EQ(::unlink(SetAsideFile(1).c_str()), 0);
  PreferenceStore next(dir_.path());
  ASSERT_EQ(next.Load(), LoadResult::kRestoredFromBackup);
  EXPECT_EQ(TempDataDir::Read(SetAsideFile(1)), broken);
  EXPECT_TRUE(next.Save());
}

}  // namespace
}  // namespace engine
