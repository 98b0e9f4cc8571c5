// Whatever sits where the save or its backup belongs, the start must neither hang nor run out of
// memory: anything that is not a plain file of sane size is a broken file, set aside like any other.
// Each load runs in a forked child under an alarm, so a hang fails the test instead of the run.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

#include "engine/core/log.h"
#include "engine/prefs/forked_run.h"
#include "engine/prefs/hostile_file.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/temp_data_dir.h"

namespace engine {
namespace {

using LoadResult = PreferenceStore::LoadResult;
constexpr unsigned kSecondsBeforeAHang = 10;

std::string GoodFile() { return PreferenceDocument::Write({{"Money", 900}, {"LastCar", std::string("Car2")}}); }

// What a start over `dir` sees, and whether its first save puts a regular file in place.
std::string StartAndSave(const std::filesystem::path& dir) {
  LogCapture quiet;
  PreferenceStore store(dir);
  const LoadResult result = store.Load();
  store.SetInt("Played", 1);
  const bool saved = store.Save();
  return fmt::format("result {} money {} car '{}' saved {} regular {}", static_cast<int>(result), store.GetInt("Money"),
                     store.GetString("LastCar"), saved, std::filesystem::is_regular_file(std::filesystem::symlink_status(store.filePath())));
}

std::string Expected(LoadResult result, bool withBackup) {
  return fmt::format("result {} money {} car '{}' saved true regular true", static_cast<int>(result),
                     withBackup ? 900 : 0, withBackup ? "Car2" : "");
}

class HostileMainTest : public ::testing::TestWithParam<std::tuple<HostileFile::Case, bool>> {};

TEST_P(HostileMainTest, StartsFromTheBackupOrEmptyWithoutHanging) {
  const auto& [hostile, withBackup] = GetParam();
  TempDataDir dir;
  const std::filesystem::path main = dir.path() / PreferenceStore::kFileName;
  HostileFile::Plant(hostile.kind, main, PreferenceFiles::kMostFileBytes);
  if (withBackup) TempDataDir::Write(main.string() + ".bak", GoodFile());

  EXPECT_EQ(ForkedRun::Within(kSecondsBeforeAHang, [&] { return StartAndSave(dir.path()); }),
            Expected(withBackup ? LoadResult::kRestoredFromBackup : LoadResult::kStartedEmpty, withBackup));
  // Whatever was there is kept aside, not deleted.
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(main.string() + ".broken-1")));
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostileMainTest,
                         ::testing::Combine(::testing::ValuesIn(HostileFile::All()), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "WithBackup" : "WithoutBackup");
                         });

class HostileBackupTest : public ::testing::TestWithParam<HostileFile::Case> {};

TEST_P(HostileBackupTest, BehindAMissingFileStartsEmptyWithoutHanging) {
  TempDataDir dir;
  const std::filesystem::path backup = dir.path() / (std::string(PreferenceStore::kFileName) + ".bak");
  HostileFile::Plant(GetParam().kind, backup, PreferenceFiles::kMostFileBytes);
  EXPECT_EQ(ForkedRun::Within(kSecondsBeforeAHang, [&] { return StartAndSave(dir.path()); }),
            Expected(LoadResult::kStartedEmpty, false));
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(backup.string() + ".broken-1")));
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostileBackupTest, ::testing::ValuesIn(HostileFile::All()),
                         [](const auto& info) { return std::string(info.param.name); });

// A player who keeps the save elsewhere and links it in is not broken: a link to a plain file is read.
TEST(PreferenceStoreLinkTest, ALinkToAPlainFileIsRead) {
  TempDataDir dir;
  const std::filesystem::path elsewhere = dir.path() / "kept-elsewhere.xml";
  TempDataDir::Write(elsewhere, GoodFile());
  std::filesystem::create_symlink(elsewhere, dir.path() / PreferenceStore::kFileName);
  PreferenceStore store(dir.path());
  ASSERT_EQ(store.Load(), LoadResult::kLoaded);
  EXPECT_EQ(store.GetInt("Money"), 900);
}

// The largest file a load accepts is the largest a save writes: a save past it would replace a file
// the next start reads with one it refuses.
TEST(PreferenceStoreLimitTest, ASaveTheNextStartWouldRefuseIsNotWritten) {
  TempDataDir dir;
  PreferenceStore store(dir.path());
  store.Load();
  store.SetInt("Money", 900);
  ASSERT_TRUE(store.Save());
  const std::string before = TempDataDir::Read(store.filePath());
  LogCapture log;
  store.SetString("Huge", std::string(PreferenceFiles::kMostFileBytes, 'x'));
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(store.dirty());
  EXPECT_EQ(TempDataDir::Read(store.filePath()), before);
  EXPECT_NE(log.text().find("more than"), std::string::npos) << log.text();
  store.SetString("Huge", "small again");
  EXPECT_TRUE(store.Save());
  PreferenceStore again(dir.path());
  ASSERT_EQ(again.Load(), LoadResult::kLoaded);
  EXPECT_EQ(again.GetString("Huge"), "small again");
}

}  // namespace
}  // namespace engine
