/*
 * The saved preferences are the shared state here: the panel's handlers write them, and
 * GetSettingsInSaves reads them back and applies them to the quality settings, the post-processing
 * volume and the mixer. Awake fills them on a first start and then applies them the same way. The
 * volume setters do both at once, setting the mixer and saving the value.
 */
#include "game/settings/settings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/locale/localization.h"
#include "engine/prefs/player_prefs.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/quality_settings.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/state/save_keys.h"
#include "sdk/analytics/analytics.h"

namespace game {

VORNHAUL_COMPONENT(Settings, engine::Behaviour) {
  VORNHAUL_FIELD(toggles);
  VORNHAUL_FIELD(volumeProfiles);
  VORNHAUL_FIELD(music);
  VORNHAUL_FIELD(sound);
  VORNHAUL_FIELD(audioMixer);
  VORNHAUL_FIELD(version);
  VORNHAUL_METHOD(SetSettings);
  VORNHAUL_METHOD(SetMusicVolume);
  VORNHAUL_METHOD(SetOtherVolume);
  VORNHAUL_METHOD(OpenSettingsMenu);
  VORNHAUL_METHOD(CloseSettingsMenu);
  VORNHAUL_METHOD(ChangeLanguage);
  VORNHAUL_METHOD(ReloadRace);
  VORNHAUL_METHOD(MainMenu);
  VORNHAUL_METHOD(GetSettingsInSaves);
}

// Above 0 the scale is linear in decibels: 0.5 gives -40 + 40 * 0.5 = -20 dB, and 1 gives 0 dB.
// Zero leaves early because the formula would give it -40 dB, which is quiet but not silent.
float Settings::VolumeToDb(float volume) {
  if (volume == 0.0f) return kSilentDb;
  // A NaN from a broken save is heard as full volume rather than passed on to the mixer.
  const float held = std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f);
  return kQuietestDb + (0.0f - kQuietestDb) * held;
}

void Settings::Awake() {
  // The quality key stands for all four: once it exists, none of the others is filled in, so a new
  // setting added to this block would not reach players who already have a save.
  if (!engine::PlayerPrefs::HasKey(SaveKeys::kQuality)) {
    engine::PlayerPrefs::SetInt(SaveKeys::kQuality, kFirstQuality);
    engine::PlayerPrefs::SetInt(SaveKeys::kVolume, kFirstProfile);
    engine::PlayerPrefs::SetFloat(SaveKeys::kMusic, 1.0f);
    engine::PlayerPrefs::SetFloat(SaveKeys::kOther, 1.0f);
  }
  GetSettingsInSaves();
}

void Settings::GetSettingsInSaves() {
  const int quality = engine::PlayerPrefs::GetInt(SaveKeys::kQuality);
  // A level the project does not have is refused by the quality settings, with a warning, and
  // the current one stays.
  if (engine::QualitySettings* levels = engine::QualitySettings::Get()) levels->SetLevel(quality);
  // Despite the key's name this is an index into volumeProfiles, not a loudness. An index outside
  // the list leaves the present profile in place.
  const int profile = engine::PlayerPrefs::GetInt(SaveKeys::kVolume);
  if (auto* volume = gameObject().GetComponent<engine::PostProcessVolume>())
    if (profile >= 0 && profile < static_cast<int>(volumeProfiles.size()))
      volume->profile = volumeProfiles[static_cast<std::size_t>(profile)];
  // The setters also save what they are given, which here writes back the value just read.
  SetMusicVolume(engine::PlayerPrefs::GetFloat(SaveKeys::kMusic));
  SetOtherVolume(engine::PlayerPrefs::GetFloat(SaveKeys::kOther));
}

// Saves first, because GetSettingsInSaves takes its values from the preferences alone. The profile
// follows from the level: level 1 stores profile 0, level 2 stores profile 1.
void Settings::SetSettings(int level) {
  engine::PlayerPrefs::SetInt(SaveKeys::kQuality, level);
  engine::PlayerPrefs::SetInt(SaveKeys::kVolume, level > 1 ? 1 : 0);
  GetSettingsInSaves();
}

// Saves the slider's value, not the decibels, since the sliders and the next start read it back on
// the slider's scale. Without an audio device the choice is still saved.
void Settings::SetVolume(const char* parameter, std::string_view key, float volume) {
  if (engine::AudioDevice* device = engine::AudioDevice::Get()) device->mixer().SetFloat(parameter, VolumeToDb(volume));
  engine::PlayerPrefs::SetFloat(key, volume);
}

void Settings::SetMusicVolume(float volume) { SetVolume(kMusicParameter, SaveKeys::kMusic, volume); }

void Settings::SetOtherVolume(float volume) { SetVolume(kOtherParameter, SaveKeys::kOther, volume); }

// Brings the controls in line with the saved values. A saved level that has no toggle leaves the
// toggles as they are.
void Settings::OpenSettingsMenu() {
  const int quality = engine::PlayerPrefs::GetInt(SaveKeys::kQuality);
  if (quality >= 0 && quality < static_cast<int>(toggles.size()))
    if (engine::Toggle* toggle = toggles[static_cast<std::size_t>(quality)].get()) toggle->SetIsOn(true);
  if (engine::Slider* slider = music.get()) slider->SetValue(engine::PlayerPrefs::GetFloat(SaveKeys::kMusic));
  if (engine::Slider* slider = sound.get()) slider->SetValue(engine::PlayerPrefs::GetFloat(SaveKeys::kOther));
  if (sdk::Analytics* analytics = sdk::Analytics::Get()) analytics->LogEvent("OpenSettings");
}

// Reports the values saved by the time of closing, whether or not they were changed.
void Settings::CloseSettingsMenu() {
  sdk::Analytics* analytics = sdk::Analytics::Get();
  if (analytics == nullptr) return;
  analytics->LogEvent("CloseSettings",
                      {{"Quality", static_cast<std::int64_t>(engine::PlayerPrefs::GetInt(SaveKeys::kQuality))},
                       {"Music", static_cast<double>(engine::PlayerPrefs::GetFloat(SaveKeys::kMusic))},
                       {"Other", static_cast<double>(engine::PlayerPrefs::GetFloat(SaveKeys::kOther))}});
}

// The language is chosen by the name of the object passed in, so renaming a language button's
// object in the scene changes what it selects.
void Settings::ChangeLanguage(engine::GameObject* LangName) {
  engine::Localization* texts = engine::Localization::Get();
  if (LangName == nullptr || texts == nullptr) return;
  const std::string& name = LangName->name();
  // An unknown name changes nothing; SetCurrentLanguage saves the choice and re-translates every
  // text on screen.
  if (texts->HasLanguage(name, true, true)) texts->SetCurrentLanguage(name);
}

void Settings::ReloadRace() {
  // The run starts over from its line; its money so far is not credited.
  if (engine::SceneManager* scenes = engine::SceneManager::Get()) scenes->LoadScene(scenes->activeSceneName());
}

void Settings::MainMenu() {
  if (engine::SceneManager* scenes = engine::SceneManager::Get()) scenes->LoadScene(kGarageScene);
}

}  // namespace game
