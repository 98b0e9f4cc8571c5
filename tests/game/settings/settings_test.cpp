// The settings: what a first start writes and applies, the sliders' decibels, the quality levels'
// profiles, the language buttons, the panel's analytics events, and leaving a run through the
// panel, which credits nothing.
#include "game/settings/settings.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_manager.h"
#include "engine/prefs/player_prefs.h"
#include "game/state/save_keys.h"
#include "settings_fixture.h"

namespace game::test {
namespace {

using engine::PlayerPrefs;

TEST_F(SettingsTest, AFirstStartWritesHighGradedAndFullVolumesAndAppliesThem) {
  quality_.SetLevel(0);
  volume_->profile = engine::PostProcessVolume::kPlain;
  device_.mixer().SetFloat("Music", -30.0f);
  device_.mixer().SetFloat("Other", -30.0f);
  Open();
  EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::kQuality), 2);
  EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::kVolume), 1);
  EXPECT_EQ(PlayerPrefs::GetFloat(SaveKeys::kMusic), 1.0f);
  EXPECT_EQ(PlayerPrefs::GetFloat(SaveKeys::kOther), 1.0f);
  EXPECT_EQ(quality_.currentIndex(), 2);
  EXPECT_EQ(volume_->profile, engine::PostProcessVolume::kGraded);
  EXPECT_FLOAT_EQ(MixerDb("Music"), 0.0f);
  EXPECT_FLOAT_EQ(MixerDb("Other"), 0.0f);
}

TEST_F(SettingsTest, ASavedChoiceIsKeptAndAppliedAtEveryStart) {
  PlayerPrefs::SetInt(SaveKeys::kQuality, 1);
  PlayerPrefs::SetInt(SaveKeys::kVolume, 0);
  PlayerPrefs::SetFloat(SaveKeys::kMusic, 0.5f);
  PlayerPrefs::SetFloat(SaveKeys::kOther, 0.0f);
  Open();
  EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::kQuality), 1);
  EXPECT_EQ(PlayerPrefs::GetFloat(SaveKeys::kMusic), 0.5f);
  EXPECT_EQ(quality_.currentIndex(), 1);
  EXPECT_EQ(volume_->profile, engine::PostProcessVolume::kPlain);
  EXPECT_FLOAT_EQ(MixerDb("Music"), -20.0f);
  EXPECT_FLOAT_EQ(MixerDb("Other"), -80.0f);
}

TEST_F(SettingsTest, EachSliderSetsItsParameterInDecibelsAndSavesWhatItWasGiven) {
  struct Case {
    float volume;
    float decibels;
  };
  const Case cases[] = {{0.0f, -80.0f}, {0.01f, -39.6f}, {0.5f, -20.0f}, {1.0f, 0.0f},
                        // Outside the slider's range: held to it, and saved as given.
                        {-0.5f, -40.0f}, {1.5f, 0.0f}};
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    settings_->SetMusicVolume(c.volume);
    EXPECT_NEAR(MixerDb("Music"), c.decibels, 1e-4f);
    EXPECT_EQ(PlayerPrefs::GetFloat(SaveKeys::kMusic), c.volume);
    settings_->SetOtherVolume(c.volume);
    EXPECT_NEAR(MixerDb("Other"), c.decibels, 1e-4f);
    EXPECT_EQ(PlayerPrefs::GetFloat(SaveKeys::kOther), c.volume);
    EXPECT_FLOAT_EQ(Settings::VolumeToDb(c.volume), c.decibels);
  }
  // The two groups are apart: moving one leaves the other.
  settings_->SetMusicVolume(0.0f);
  settings_->SetOtherVolume(1.0f);
  EXPECT_FLOAT_EQ(MixerDb("Music"), -80.0f);
  EXPECT_FLOAT_EQ(MixerDb("Other"), 0.0f);
}

TEST_F(SettingsTest, AQualityLevelChoosesItsProfile) {
  struct Case {
    int level;
    int savedProfile;
    int profile;
  };
  const Case cases[] = {{0, 0, engine::PostProcessVolume::kPlain},
                        {1, 0, engine::PostProcessVolume::kPlain},
                        {2, 1, engine::PostProcessVolume::kGraded},
                        {3, 1, engine::PostProcessVolume::kGraded}};
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    settings_->SetSettings(c.level);
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::kQuality), c.level);
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::kVolume), c.savedProfile);
    EXPECT_EQ(quality_.currentIndex(), c.level);
    EXPECT_EQ(volume_->profile, c.profile);
  }
  // A level the project has no entry for is saved, but leaves the level in use alone.
  settings_->SetSettings(7);
  EXPECT_EQ(quality_.currentIndex(), 3);
  EXPECT_EQ(volume_->profile, engine::PostProcessVolume::kGraded);
}

TEST_F(SettingsTest, OpeningShowsTheSavedChoiceAndBothEventsCarryIt) {
  PlayerPrefs::SetInt(SaveKeys::kQuality, 1);
  PlayerPrefs::SetInt(SaveKeys::kVolume, 0);
  PlayerPrefs::SetFloat(SaveKeys::kMusic, 0.25f);
  PlayerPrefs::SetFloat(SaveKeys::kOther, 0.75f);
  Open();
  settings_->OpenSettingsMenu();
  for (int level = 0; level < 4; ++level) EXPECT_EQ(settings_->toggles[std::size_t(level)]->isOn(), level == 1) << level;
  EXPECT_FLOAT_EQ(settings_->music->value(), 0.25f);
  EXPECT_FLOAT_EQ(settings_->sound->value(), 0.75f);
  // The player picks Ultra with the toggles and turns the music down.
  settings_->toggles[3]->SetIsOn(true);
  settings_->music->SetValue(0.5f);
  EXPECT_EQ(quality_.currentIndex(), 3);
  settings_->CloseSettingsMenu();
  const std::vector<sdk::RecordingAnalytics::Event> events = analytics_.events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], (sdk::RecordingAnalytics::Event{"OpenSettings", {}}));
  EXPECT_FLOAT_EQ(MixerDb("Music"), -20.0f);
  EXPECT_EQ(events[1], (sdk::RecordingAnalytics::Event{"CloseSettings",
                                                       {{"Quality", std::int64_t{3}}, {"Music", 0.5}, {"Other", 0.75}}}));
}

TEST_F(SettingsTest, ALanguageButtonSwitchesOnlyToALanguageTheGameHas) {
  struct Case {
    const char* button;
    const char* language;  // current afterwards
  };
  const Case cases[] = {{"Russian", "Russian"}, {"Klingon", "Russian"}, {"en-GB", "English"},
                        {"ru_RU", "Russian"}, {"", "Russian"}, {"English", "English"}};
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    engine::GameObject* button = engine::GameObject::Create(c.button);
    settings_->ChangeLanguage(button);
    EXPECT_EQ(texts_.currentLanguage().name(), c.language);
    EXPECT_EQ(PlayerPrefs::GetString(engine::Localization::kLanguageKey), c.language);
  }
  settings_->ChangeLanguage(nullptr);
  EXPECT_EQ(texts_.currentLanguage().name(), "English");
}

// Restarting the run or leaving it for the garage loads the scene and nothing else: the run's
// money stays uncredited.
TEST_F(SettingsTest, RestartAndGarageLoadTheirScenesWithoutCreditingTheRun) {
  std::vector<std::string> built;
  for (const char* name : {"Garage", "Level-1"})
    runtime_.scenes().Register(name, [&built, name](engine::Scene&, std::string&) {
      built.emplace_back(name);
      return true;
    });
  ASSERT_TRUE(runtime_.scenes().LoadNow(1));
  PlayerPrefs::SetInt(SaveKeys::kMoney, 100);
  StaticScript::lastClaimedMoney = 450;
  // The fixture's objects went with the scene they were made in; the level has its own panel.
  engine::GameObject* panel = engine::GameObject::Create("Settings");
  panel->AddComponent<Settings>()->ReloadRace();
  runtime_.Frame(kStep);
  EXPECT_EQ(built, (std::vector<std::string>{"Level-1", "Level-1"}));
  EXPECT_EQ(runtime_.scenes().activeSceneName(), "Level-1");
  EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::kMoney), 100);
  // The restarted level's panel leaves for the garage.
  engine::GameObject* again = engine::GameObject::Create("Settings");
  again->AddComponent<Settings>()->MainMenu();
  runtime_.Frame(kStep);
  EXPECT_EQ(runtime_.scenes().activeSceneName(), "Garage");
  EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::kMoney), 100);
  EXPECT_EQ(analytics_.Count(sdk::Analytics::kEventEarnVirtualCurrency), 0u);
}

}  // namespace
}  // namespace game::test
