// Settings: the settings screen and the saved settings behind it. Every scene that has it applies
// the saved quality level, post-processing profile and the two volumes as it starts; the panel's
// quality toggles, volume sliders and language buttons change them, and in a level it restarts
// the run or leaves for the garage (neither credits the run). It sits on the object that carries
// the scene's post-processing volume, whose profile it sets.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class Settings : public engine::Behaviour {
 public:
  /// Written on the first start: High, the graded profile, both volumes full.
  static constexpr int kFirstQuality = 2;
  static constexpr int kFirstProfile = 1;
  /// A volume slider at 0 is silence; above it the level runs from -40 dB to 0 dB.
  static constexpr float kSilentDb = -80.0f;
  static constexpr float kQuietestDb = -40.0f;
  /// The mixer's exposed parameters the two sliders set.
  static constexpr const char* kMusicParameter = "Music";
  static constexpr const char* kOtherParameter = "Other";
  static constexpr const char* kGarageScene = "Garage";

  /// One per quality level, indexed by the level.
  std::vector<engine::Ref<engine::Toggle>> toggles;
  /// The post-processing profile of each saved "volume": 0 for quality levels 0 and 1, 1 above.
  std::vector<int> volumeProfiles;
  engine::Ref<engine::Slider> music;
  engine::Ref<engine::Slider> sound;
  /// The mixer group the sliders' parameters belong under; the game has one mixer, so it only
  /// names which one the panel was laid out for.
  std::string audioMixer = "Master";
  /// The build's version, shown on the panel.
  engine::Ref<engine::Text> version;

  /// The decibels a slider's 0..1 sets.
  static float VolumeToDb(float volume);

  void SetSettings(int level);
  void SetMusicVolume(float volume);
  void SetOtherVolume(float volume);
  void OpenSettingsMenu();
  void CloseSettingsMenu();
  void ChangeLanguage(engine::GameObject* LangName);
  void ReloadRace();
  void MainMenu();
  void GetSettingsInSaves();

 protected:
  void Awake() override;

 private:
  void SetVolume(const char* parameter, std::string_view key, float volume);
};

}  // namespace game
