// The cloud save: sign-in with its remembered flag and buttons, the save of the preference file
// byte for byte into "Skrellmarch" with its description and cover, and the restore, which replaces
// every key at once, saved once, so that a kill at any moment leaves a whole save on disk.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/prefs/forked_run.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/preference_files.h"
#include "engine/ui/button.h"
#include "game/services/cloud_restore.h"
#include "game/services/play_games.h"
#include "sdk/games/local_game_services.h"
#include "sdk/games/recording_game_services.h"
#include "sdk/pages/page_builder.h"
#include "sdk/platform/native_bridge.h"
#include "services_test.h"

namespace game::test {
namespace {

using Entries = engine::PreferenceDocument::Entries;

// Holds one key of each type. It lacks the fixture's Level-1 and Car2open and gives Money another
// value, so a restore that merged keys instead of replacing them would show. The text is also
// compared byte for byte with the kept download, so its layout counts.
constexpr const char* kExample = R"(<?xml version='1.0' encoding='utf-8' standalone='yes' ?>
<map>
    <int name="Money" value="500" />
    <float name="Music" value="0.5" />
    <string name="LastCar">Car2</string>
</map>
)";

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Opened in binary so that no byte is translated on the way. A file that cannot be opened reads as
// an empty string.
std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fixture that puts recording game services and a native bridge over the test's directory in
// place, and gives the store a small saved progress of three keys. Tests compare the store's
// entries, the bytes of its file and the number of garage loads before and after a restore.
class CloudSaveTest : public ServicesTest {
 protected:
  CloudSaveTest() {
    gamesScope_.emplace(games_);
    bridgeScope_.emplace(bridge_);
    // The progress a restore replaces.
    store_.SetInt("Money", 120);
    store_.SetInt("Level-1", 1);
    store_.SetString("Car2open", "x");
    store_.Save();
  }
  // The scopes end in the reverse of the order they were set up in, while the services they refer
  // to are still alive.
  ~CloudSaveTest() override {
    bridgeScope_.reset();
    gamesScope_.reset();
  }

  /// The cloud save's object with its three buttons, woken.
  PlayGames* MakeCloud() {
    engine::GameObject* holder = engine::GameObject::Create("PlayGames");
    // The object stays inactive while the component is added and its buttons are assigned, so that
    // PlayGames wakes with all three in place when the object is activated below.
    holder->SetActive(false);
    auto* cloud = holder->AddComponent<PlayGames>();
    cloud->signInButton = engine::GameObject::Create("SignIn");
    cloud->signOutButton = engine::GameObject::Create("SignOut");
    cloud->signOutButton->SetActive(false);
    cloud->SaveButton = engine::GameObject::Create("Save")->AddComponent<engine::Button>();
    // Together with the hidden sign-out button this is the signed-out look, so SignedInLook is
    // false until the component changes the buttons.
    cloud->SaveButton->SetInteractable(false);
    holder->SetActive(true);
    Frames(1);
    return cloud;
  }
  bool SignedInLook(const PlayGames& cloud) const {
    return !cloud.signInButton->activeSelf() && cloud.signOutButton->activeSelf() && cloud.SaveButton->interactable();
  }
  std::filesystem::path PrefsFile() const { return store_.filePath(); }

  sdk::RecordingGameServices games_;
  sdk::NativeBridge bridge_{dir_.path()};
  // Optional, so that a test can end this scope and put other game services in place, as the
  // local-services test does.
  std::optional<engine::Service<sdk::GameServices>::Scope> gamesScope_;
  std::optional<engine::Service<sdk::NativeBridge>::Scope> bridgeScope_;
};

TEST_F(CloudSaveTest, ASilentSignInHappensOnlyWhenThePlayerSignedInBefore) {
  // 1 is a remembered sign-in, 0 a sign-out, and -1 stands for a player without the key, for whom
  // the whole store is emptied.
  for (const int remembered : {1, 0, -1}) {
    SCOPED_TRACE(remembered);
    StaticScript::Reset();
    games_.ClearCalls();
    if (remembered >= 0) store_.SetInt("Authenticate", remembered);
    else store_.DeleteAll();
    // The service would accept a silent sign-in in all three passes, so the difference in the
    // calls comes from the stored flag alone.
    games_.rememberedSignIn = true;
    PlayGames* cloud = MakeCloud();
    Frames(1);
    const bool silent = remembered == 1;
    std::vector<std::string> expected{"Initialize savedGames email", "SetDebugLogEnabled off"};
    if (silent) expected.push_back("Authenticate silent");
    EXPECT_EQ(games_.calls(), expected);
    EXPECT_EQ(SignedInLook(*cloud), silent);
    EXPECT_TRUE(StaticScript::playGames);
    games_.ClearCalls();
    // No reset of the statics comes before this second object, so the flag the first one set keeps
    // it from initializing the client again.
    MakeCloud();
    EXPECT_TRUE(games_.calls().empty()) << "the client starts once per process";
    games_.SignOut();
  }
}

TEST_F(CloudSaveTest, SignInIsRememberedAtOnceAndSignOutForgetsIt) {
  PlayGames* cloud = MakeCloud();
  games_.promptAccepted = false;
  cloud->SignIn();
  // Read before any frame has run, so the flag cannot depend on the answer, which here is a
  // refusal.
  EXPECT_EQ(store_.GetInt("Authenticate"), 1) << "set before the attempt completes";
  Frames(1);
  EXPECT_TRUE(SignedInLook(*cloud)) << "a refused sign-in still shows the signed-in buttons";
  cloud->GetSingIn();
  EXPECT_FALSE(SignedInLook(*cloud)) << "until GetSingIn looks at the real state";
  games_.promptAccepted = true;
  cloud->SignIn();
  Frames(1);
  cloud->SignOut();
  EXPECT_EQ(store_.GetInt("Authenticate"), 0);
  EXPECT_FALSE(games_.IsAuthenticated());
  EXPECT_TRUE(cloud->signInButton->activeSelf());
  EXPECT_FALSE(cloud->SaveButton->interactable());
}

TEST_F(CloudSaveTest, ASaveUploadsThePreferenceFileByteForByteWithItsMetadata) {
  PlayGames* cloud = MakeCloud();
  // A 2 × 2 picture with four bytes a pixel, hence 16 bytes; it gives the save a cover to encode
  // as PNG.
  cloud->cars.emplace_back("sprites/cover", std::make_shared<engine::Sprite>("cover", 2, 2, std::vector<std::uint8_t>(16, 200)));
  cloud->SignIn();
  Frames(1);
  Frames(50);  // a second of play since the first start
  cloud->ShowSelectUI();
  ASSERT_TRUE(games_.recordedSavedGames().FinishSelection(sdk::SavedGameStatus::Success));  // a new saved game
  Frames(3);
  const sdk::RecordingSavedGameClient::Stored* saved = games_.recordedSavedGames().Find("Skrellmarch");
  ASSERT_NE(saved, nullptr);
  const std::string file = FileText(PrefsFile());
  EXPECT_EQ(std::string(saved->data.begin(), saved->data.end()), file);
  EXPECT_EQ(saved->metadata.description.rfind("Saved game at ", 0), 0u) << saved->metadata.description;
  // Fifty frames of 20 ms make the 1000 ms; the upper bound leaves room for the few frames run
  // around them.
  EXPECT_GE(saved->metadata.playedTime.count(), 1000) << "counted from the first start";
  EXPECT_LE(saved->metadata.playedTime.count(), 1100);
  ASSERT_GE(saved->coverPng.size(), 8u);
  // The second byte of the PNG signature is the letter P, so this tells an encoded picture from
  // raw pixels.
  EXPECT_EQ(saved->coverPng[1], 'P');

  // A cancelled selection does nothing.
  const auto calls = games_.calls().size();
  cloud->ShowSelectUI();
  games_.recordedSavedGames().FinishSelection(sdk::SavedGameStatus::UserCanceled);
  Frames(3);
  EXPECT_EQ(games_.calls().size(), calls + 1) << "only the screen itself";

  // The garage loaded again brings a new cloud object; its save still counts from the first start.
  PlayGames* later = MakeCloud();
  Frames(50);
  later->ShowSelectUI();
  ASSERT_TRUE(games_.recordedSavedGames().FinishSelection(sdk::SavedGameStatus::Success));
  Frames(3);
  saved = games_.recordedSavedGames().Find("Skrellmarch");
  ASSERT_NE(saved, nullptr);
  // Two stretches of fifty frames make 2000 ms. A clock started anew by the second object would
  // show about half of that.
  EXPECT_GE(saved->metadata.playedTime.count(), 2000);
  EXPECT_LE(saved->metadata.playedTime.count(), 2200);
}

TEST_F(CloudSaveTest, ASaveAndItsRestoreRoundTripTheStoreByteForByte) {
  PlayGames* cloud = MakeCloud();
  cloud->SignIn();
  Frames(1);
  store_.SetFloat("Music", 0.3f);
  // Carries all five characters that XML must escape, so the round trip also checks escaping and
  // its undoing.
  store_.SetString("LastCar", "Car1 <\"&'>");
  // The smallest 32-bit integer, written as a subtraction because 2147483648 does not fit an int
  // before the minus is applied.
  store_.SetInt("Money", -2147483647 - 1);
  store_.Save();
  const std::string before = FileText(PrefsFile());
  cloud->ShowSelectUI();
  games_.recordedSavedGames().FinishSelection(sdk::SavedGameStatus::Success);
  Frames(3);
  store_.SetInt("Money", 9);
  store_.SetInt("Level-2", 1);
  store_.Save();
  // Makes sure the file really changed, since otherwise the comparison after the restore would
  // pass without any restore.
  ASSERT_NE(FileText(PrefsFile()), before);
  cloud->ShowSelectUI();
  // Choosing an existing saved game by name leads to a restore, where a successful selection
  // without one, as above, leads to a save.
  sdk::SavedGameMetadata chosen;
  chosen.name = "Skrellmarch";
  games_.recordedSavedGames().FinishSelection(sdk::SavedGameStatus::Success, chosen);
  Frames(4);
  EXPECT_EQ(FileText(PrefsFile()), before);
  EXPECT_EQ(garageLoads_, 1) << "the first scene starts the game again";
}

TEST_F(CloudSaveTest, TheExamplePayloadRestoresExactlyItsKeysAndReloadsTheFirstScene) {
  Load("Level-1");
  garageLoads_ = 0;
  ASSERT_TRUE(PlayGames::RestoreDownloaded(Bytes(kExample)));
  const Entries expected{{"LastCar", std::string("Car2")}, {"Money", std::int32_t{500}}, {"Music", 0.5f}};
  EXPECT_EQ(store_.entries(), expected);
  // A clean store means that memory and disk agree, so nothing is left for a later save to write.
  EXPECT_FALSE(store_.dirty()) << "saved once, at once";
  Entries onDisk;
  std::string error;
  ASSERT_TRUE(engine::PreferenceDocument::Parse(FileText(PrefsFile()), onDisk, error)) << error;
  EXPECT_EQ(onDisk, expected);
  EXPECT_EQ(FileText(dir_.path() / "com.Tobrik.Vornhaul.v2.playerprefsTemp.xml"), kExample) << "the download is kept";
  Frames(1);
  EXPECT_EQ(runtime_.scenes().activeSceneName(), "Garage");
  EXPECT_EQ(garageLoads_, 1);
}

TEST_F(CloudSaveTest, ElementsThatDoNotReadAreSkippedAndLoggedSafely) {
  // Each element tries one reading rule. Big is one past the largest 32-bit integer, "0,5" has a
  // comma and "inf" is not finite, so they are skipped; " +7 " reads as 7 and "-1.5e1" as -15. The
  // root is not a map element and is accepted all the same.
  const std::string payload = "<prefs><int name=\"Money\" value=\"abc\" /><long name=\"A\" value=\"1\" />"
                              "<float name=\"Music\" value=\"0,5\" /><float name=\"Sky\" value=\"inf\" />"
                              "<int name=\"Big\" value=\"2147483648\" /><int name=\"Level-2\" value=\" +7 \" />"
                              "<int name=\"Evil\" value=\"1&#10;[error] forged&#27;[2J\" />"
                              "<float name=\"Other\" value=\"-1.5e1\" /><string name=\"LastCar\">Car3</string>"
                              "<int name=\"Long\" value=\"" + std::string(200, '9') + "\" /></prefs>";
  Entries keys;
  std::vector<std::string> skipped;
  ASSERT_TRUE(CloudRestore::Read(payload, keys, skipped));
  EXPECT_EQ(keys, (Entries{{"LastCar", std::string("Car3")}, {"Level-2", std::int32_t{7}}, {"Other", -15.0f}}));
  // Control characters are written out as \x0a and \x1b, so a value cannot start a log line of its
  // own, and the 200 nines are cut to 64 and an ellipsis.
  EXPECT_EQ(skipped, (std::vector<std::string>{
                         "aga55++++int+++++Money+++++abc", "aga55++++float+++++Music+++++0,5",
                         "aga55++++float+++++Sky+++++inf", "aga55++++int+++++Big+++++2147483648",
                         "aga55++++int+++++Evil+++++1\\x0a[error] forged\\x1b[2J",
                         "aga55++++int+++++Long+++++" + std::string(64, '9') + "..."}))
      << "an unknown element is ignored without a line";
}

TEST_F(CloudSaveTest, ADownloadThatIsNoPreferenceFileChangesNothing) {
  // The spaces alone fill the limit and the two tags add 11 bytes. It is well-formed XML, so its
  // size is the one reason to refuse it.
  const std::string tooLarge = "<map>" + std::string(engine::PreferenceFiles::kMostFileBytes, ' ') + "</map>";
  // The oversized payload must stay first: the check that no temporary file exists would fail if
  // an earlier case had written one. The others are empty, plain text, an unclosed map, a
  // declaration without a root, and bytes that are not UTF-8.
  const std::string cases[] = {tooLarge, "", "not XML at all", "<map><int name=\"Money\" value=\"1\" />",
                               "<?xml version='1.0'?>", std::string("\xff\xfe<", 3)};
  const std::string before = FileText(PrefsFile());
  const std::filesystem::path temporary = dir_.path() / "com.Tobrik.Vornhaul.v2.playerprefsTemp.xml";
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes.substr(0, 40));
    EXPECT_FALSE(PlayGames::RestoreDownloaded(Bytes(bytes)));
    Frames(1);
    EXPECT_EQ(store_.GetInt("Money"), 120);
    EXPECT_EQ(store_.entries().size(), 3u);
    EXPECT_EQ(FileText(PrefsFile()), before);
    EXPECT_EQ(garageLoads_, 0);
    if (bytes.size() > engine::PreferenceFiles::kMostFileBytes) {
      EXPECT_FALSE(std::filesystem::exists(temporary)) << "an oversized download is refused before it is written";
    }
  }
}

// The whole way through the local game services, as a headless player would take it: sign in, save
// into a new cloud saved game, play on (the balance changes), pick the saved game: the balance is
// back, the saved game's file holds the preference file as it was, and the first scene loads.
TEST_F(CloudSaveTest, ThroughTheLocalServicesARestoreBringsTheSavedBalanceBack) {
  // Headless mode is global, so a destructor turns it off again, even when a failed ASSERT leaves
  // the test early.
  struct Headless {
    Headless() { sdk::PageBuilder::SetHeadless(true); }
    ~Headless() { sdk::PageBuilder::SetHeadless(false); }
  } headless;
  sdk::GamesSettings settings;
  settings.headlessSelection = sdk::GamesSettings::HeadlessSelection::CreateNew;
  sdk::LocalGameServices local(settings, dir_.path());
  gamesScope_.reset();
  gamesScope_.emplace(local);
  PlayGames* cloud = MakeCloud();
  cloud->SignIn();
  Frames(2);
  ASSERT_TRUE(local.IsAuthenticated());
  // Signing in changed the Authenticate key, so the store is saved before its file is read as the
  // reference copy.
  store_.Save();
  const std::string saved = FileText(PrefsFile());
  cloud->ShowSelectUI();
  Frames(3);
  ASSERT_EQ(local.localSavedGames().store().List().size(), 1u) << "one saved game made";

  StaticScript::AddMoney(400);
  store_.Save();
  // AddMoney doubles what it is given: 120 + 2 × 400 = 920.
  ASSERT_EQ(store_.GetInt("Money"), 920);
  local.settings().headlessSelection = sdk::GamesSettings::HeadlessSelection::MostRecent;
  cloud->ShowSelectUI();
  Frames(4);
  EXPECT_EQ(store_.GetInt("Money"), 120);
  EXPECT_EQ(FileText(PrefsFile()), saved);
  EXPECT_EQ(garageLoads_, 1);
  // The local services are destroyed when this function ends, before the fixture's destructor
  // runs, so their scope has to end here.
  gamesScope_.reset();
}

// A restore killed at any step, in a child process: what the next start reads is the old save or
// the restored one, whole, never an empty store.
TEST_F(CloudSaveTest, AKillAtAnyStepOfARestoreLeavesAWholeSave) {
  const Entries old = store_.entries();
  const Entries restored{{"LastCar", std::string("Car2")}, {"Money", std::int32_t{500}}, {"Music", 0.5f}};
  using Step = CloudRestore::Step;
  struct Case {
    Step killAt;
    // True for the last step alone: until the store is saved, the replaced keys exist just in the
    // memory of the killed process.
    bool restoredOnDisk;
  };
  for (const Case c : {Case{Step::TemporaryFileWritten, false}, Case{Step::PayloadRead, false}, Case{Step::KeysReplaced, false},
                       Case{Step::Saved, true}}) {
    SCOPED_TRACE(int(c.killAt));
    // Every pass starts from the old save on disk, whatever the previous child left there.
    store_.DeleteAll();
    store_.SetInt("Money", 120);
    store_.SetInt("Level-1", 1);
    store_.SetString("Car2open", "x");
    ASSERT_TRUE(store_.Save());
    ASSERT_EQ(store_.entries(), old);
    const std::string report = engine::ForkedRun::Within(10, [&] {
      CloudRestore::Restore(Bytes(kExample), dir_.path().string(), [&](Step step) {
        // SIGKILL cannot be caught, so no destructor or buffered write gets to finish the job
        // after the chosen step.
        if (step == c.killAt) ::raise(SIGKILL);
      });
      return std::string("not killed");
    });
    // The other report, "not killed", would mean that the restore ran through without announcing
    // this step.
    EXPECT_EQ(report, "killed by signal 9");
    // A new store reads what is on disk. The parent's own store would prove nothing, since the
    // child worked on a copy of its memory.
    engine::PreferenceStore next(dir_.path());
    next.Load();
    EXPECT_EQ(next.entries(), c.restoredOnDisk ? restored : old);
  }
}

// Between the steps too, inside the store's save included: a child restores two payloads in turn
// without end, saying after each that it is done, until an alarm set at a seeded moment kills it
// with SIGKILL wherever it is. What the next start reads is always one payload whole: the one last
// said done, or the one after it if its save landed before the kill.
TEST_F(CloudSaveTest, KilledAnywhereInRestoresOverAndOverTheSaveIsAlwaysOnePayloadWhole) {
  // Shares Money and LastCar with the example under other values, and each payload has a key the
  // other lacks, so any mixture of the two equals neither.
  constexpr const char* kOther = R"(<map><int name="Money" value="900" /><int name="Level-1" value="1" />)"
                                 R"(<string name="LastCar">Car3</string></map>)";
  const Entries payloads[2] = {{{"LastCar", std::string("Car2")}, {"Money", std::int32_t{500}}, {"Music", 0.5f}},
                               {{"LastCar", std::string("Car3")}, {"Level-1", std::int32_t{1}}, {"Money", std::int32_t{900}}}};
  // Even restores write the example and odd ones the other payload, in step with the indexes of
  // the payloads array.
  const auto payload = [&](std::int32_t restore) { return restore % 2 == 0 ? kExample : kOther; };
  // Restore 0, before any child: the save every round starts from is one of the two.
  ASSERT_TRUE(CloudRestore::Restore(Bytes(payload(0)), dir_.path().string()));
  // The fixed seed repeats the same alarm times, 0.2 to 20 ms, on every run; where in the restore
  // each one strikes still depends on the machine.
  std::mt19937 random(0xc10du);
  std::uniform_int_distribution<long> alarmMicroseconds(200, 20000);
  std::int32_t last = 0;
  for (int round = 0; round < 16; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const long alarm = alarmMicroseconds(random);
    // What the child has written to the pipe stays readable after its death, so the parent learns
    // of every restore that was confirmed.
    int confirmations[2];
    ASSERT_EQ(::pipe(confirmations), 0);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      ::close(confirmations[0]);
      ::signal(SIGALRM, [](int) { ::kill(::getpid(), SIGKILL); });
      // The first pair is the repeat interval, zero for a single alarm; the second is the delay,
      // split into seconds and microseconds.
      const itimerval at{{0, 0}, {alarm / 1000000, alarm % 1000000}};
      ::setitimer(ITIMER_REAL, &at, nullptr);
      // The child leaves this loop by the alarm or by _exit, which skips the exit handlers and
      // buffers copied from the parent, so it never runs on into the rest of the test.
      for (std::int32_t restore = last + 1;; ++restore) {
        if (!CloudRestore::Restore(Bytes(payload(restore)), dir_.path().string())) ::_exit(2);
        // Four bytes are far below the size up to which a pipe write is atomic, so the parent gets
        // whole numbers.
        if (::write(confirmations[1], &restore, sizeof restore) != static_cast<ssize_t>(sizeof restore)) ::_exit(3);
      }
    }
    ::close(confirmations[1]);
    // Ends at end of file, which comes once the child is dead, because the parent has closed its
    // own copy of the write end. A read broken off by a signal is tried again.
    for (;;) {
      std::int32_t restore = 0;
      const ssize_t n = ::read(confirmations[0], &restore, sizeof restore);
      if (n < 0 && errno == EINTR) continue;
      if (n != static_cast<ssize_t>(sizeof restore)) break;
      last = restore;
    }
    ::close(confirmations[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // An exit status of 2 or 3 would mean a failed restore or a failed write to the pipe, not a
    // kill. The child has been waited for, so nothing else writes the file while it is checked.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the restore loop stopped by itself, status " << status;

    engine::PreferenceStore started(dir_.path());
    ASSERT_EQ(started.Load(), engine::PreferenceStore::LoadResult::kLoaded);
    const Entries& onDisk = started.entries();
    // With last at 4 the disk should hold payload 0. If restore 5 was saved but killed before its
    // message, it holds payload 1, and last moves on to 5 so that the next child starts with
    // restore 6.
    const bool lastDone = onDisk == payloads[last % 2];
    EXPECT_TRUE(lastDone || onDisk == payloads[(last + 1) % 2]) << "neither restore " << last << " nor the next";
    if (!lastDone) ++last;  // its save landed before it could say so: the next child goes on from it
  }
}

}  // namespace
}  // namespace game::test
