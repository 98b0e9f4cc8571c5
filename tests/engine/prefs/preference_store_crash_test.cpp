#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <random>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/forked_run.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/temp_data_dir.h"

namespace engine {
namespace {

bool ReadConfirmation(int fd, std::int32_t& value) {
  auto* out = reinterpret_cast<char*>(&value);
  std::size_t got = 0;
  while (got < sizeof value) {
    const ssize_t n = ::read(fd, out + got, sizeof value - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// The game as the player kills it: it keeps saving and says after each save that it is done.
[[noreturn]] void RunSaveLoop(const std::filesystem::path& dir, int confirmations) {
  PreferenceStore store(dir);
  const PreferenceStore::LoadResult result = store.Load();
  if (result != PreferenceStore::LoadResult::kLoaded && result != PreferenceStore::LoadResult::kFresh) ::_exit(2);
  for (std::int32_t i = store.GetInt("counter") + 1;; ++i) {
    store.SetInt("k" + std::to_string(i), i);
    store.SetInt("counter", i);
    if (!store.Save()) ::_exit(3);
    if (::write(confirmations, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(4);
  }
}

// Killing the game at any moment of a save, over and over on the same files, must leave a file that
// loads cleanly and holds everything a save had reported done.
TEST(PreferenceStoreCrashTest, KilledMidSaveTheStoreKeepsEveryConfirmedSave) {
  constexpr int kRounds = 20;
  TempDataDir dir;
  std::mt19937 random(0x5eedu);
  std::uniform_int_distribution<int> confirmationsBeforeKill(1, 40);
  std::map<std::string, std::int32_t> confirmed;
  std::int32_t lastConfirmed = 0;

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      ::close(pipeFds[0]);
      RunSaveLoop(dir.path(), pipeFds[1]);
    }
    ::close(pipeFds[1]);
    const int wanted = confirmationsBeforeKill(random);
    int received = 0;
    std::int32_t value = 0;
    while (received < wanted && ReadConfirmation(pipeFds[0], value)) {
      confirmed["k" + std::to_string(value)] = value;
      lastConfirmed = value;
      ++received;
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Saves the child finished between our last read and the kill were confirmed too.
    while (ReadConfirmation(pipeFds[0], value)) {
      confirmed["k" + std::to_string(value)] = value;
      lastConfirmed = value;
    }
    ::close(pipeFds[0]);
    ASSERT_EQ(received, wanted) << "the save loop stopped by itself, exit status " << status;
    ASSERT_TRUE(WIFSIGNALED(status));

    LogCapture log;
    PreferenceStore store(dir.path());
    ASSERT_EQ(store.Load(), PreferenceStore::LoadResult::kLoaded) << log.text();
    EXPECT_TRUE(store.setAsideFiles().empty());
    for (const auto& [key, expected] : confirmed) ASSERT_EQ(store.GetInt(key, -1), expected) << key;
    // The save the kill interrupted may have landed too, but nothing past it.
    const std::int32_t counter = store.GetInt("counter");
    EXPECT_GE(counter, lastConfirmed);
    EXPECT_LE(counter, lastConfirmed + 1);
    if (std::filesystem::exists(store.backupPath())) {
      PreferenceDocument::Entries backup;
      std::string error;
      EXPECT_TRUE(PreferenceDocument::Parse(TempDataDir::Read(store.backupPath()), backup, error))
          << "the backup is torn: " << error;
    }
  }
  for (const std::string& name : dir.Names()) EXPECT_EQ(name.find(".broken"), std::string::npos) << name;
}

// A save cut off part-way (the disk full, the file size limit reached, the power gone while the bytes
// are still going out) must leave the file the last start read exactly as it was. The limit is set in
// a child so that the cut lands inside the new file's bytes, wherever they are written.
TEST(PreferenceStoreCrashTest, ASaveCutShortLeavesTheOldFileWhole) {
  TempDataDir dir;
  {
    PreferenceStore store(dir.path());
    store.Load();
    store.SetInt("Money", 900);
    store.SetString("LastCar", "Car2");
    ASSERT_TRUE(store.Save());
  }
  const std::filesystem::path main = dir.path() / PreferenceStore::kFileName;
  const std::string before = TempDataDir::Read(main);

  const std::string report = ForkedRun::Within(10, [&] {
    LogCapture quiet;
    PreferenceStore store(dir.path());
    if (store.Load() != PreferenceStore::LoadResult::kLoaded) return std::string("the first file did not load");
    store.SetInt("Money", 1000);
    for (int i = 0; i < 200; ++i) store.SetString("Record" + std::to_string(i), "a lap that took a long while");
    // Past the limit a write fails with EFBIG instead of ending the process.
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{before.size() / 2, before.size() / 2};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("cannot limit the file size");
    return std::string(store.Save() ? "saved" : "refused");
  });
  EXPECT_EQ(report, "refused") << "a save that could not be written whole must say so";
  EXPECT_EQ(TempDataDir::Read(main), before);
  PreferenceStore store(dir.path());
  ASSERT_EQ(store.Load(), PreferenceStore::LoadResult::kLoaded);
  EXPECT_EQ(store.GetInt("Money"), 900);
  EXPECT_EQ(store.GetString("LastCar"), "Car2");
  EXPECT_FALSE(std::filesystem::exists(main.string() + ".tmp")) << "the cut-off temporary file is not left behind";
}

}  // namespace
}  // namespace engine
