/*
 * Checks that the static PlayerPrefs calls reach the PreferenceStore installed as the service, and
 * how they behave while there is none. The fixture loads a store over a temporary directory but
 * does not install it; a test does that with a Scope, so the same store can appear halfway
 * through.
 */
#include "engine/prefs/player_prefs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/temp_data_dir.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

class PlayerPrefsTest : public ::testing::Test {
 protected:
  PlayerPrefsTest() { store_.Load(); }

  TempDataDir dir_;
  // Declared after dir_, since its initializer needs the directory's path; it is also destroyed
  // before dir_.
  PreferenceStore store_{dir_.path()};
};

TEST_F(PlayerPrefsTest, ForwardsToTheCurrentStore) {
  Service<PreferenceStore>::Scope installed(store_);
  EXPECT_EQ(PreferenceStore::Get(), &store_);
  PlayerPrefs::SetInt("Money", 1500);
  PlayerPrefs::SetFloat("Music", 0.5f);
  PlayerPrefs::SetString("LastCar", "Car2");
  EXPECT_EQ(store_.GetInt("Money"), 1500);
  EXPECT_TRUE(PlayerPrefs::HasKey("Music"));
  EXPECT_EQ(PlayerPrefs::GetFloat("Music"), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("LastCar"), "Car2");
  EXPECT_EQ(PlayerPrefs::GetInt("Missing", 3), 3);
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_FALSE(store_.dirty());
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(store_.HasKey("Money"));
}

TEST_F(PlayerPrefsTest, WithoutAStoreReadsGiveDefaultsAndWritesAreDroppedWithOneError) {
  LogCapture log;
  EXPECT_FALSE(PlayerPrefs::HasKey("Money"));
  EXPECT_EQ(PlayerPrefs::GetInt("Money", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetFloat("Music", 0.5f), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("LastCar", "Car1"), "Car1");
  EXPECT_TRUE(log.text().empty()) << "reading before the store exists is allowed";

  for (int frame = 0; frame < 3; ++frame) {
    PlayerPrefs::SetInt("Money", frame);
    PlayerPrefs::SetString("LastCar", "Car3");
  }
  EXPECT_FALSE(PlayerPrefs::Save());
  // Comparing the whole log proves that six dropped writes and a refused Save added one line
  // between them.
  EXPECT_EQ(log.text(), "PlayerPrefs::SetInt(\"Money\") was dropped: there is no preference store yet (later writes "
                        "are dropped quietly until there is one)\n");

  Service<PreferenceStore>::Scope installed(store_);
  PlayerPrefs::SetInt("Money", 9);
  // Three frames of two writes plus the refused Save make 7.
  EXPECT_THAT(log.text(), HasSubstr("7 preference writes"));
  EXPECT_EQ(store_.GetInt("Money"), 9) << "the dropped writes stay lost; the new one lands";
}

}  // namespace
}  // namespace engine
