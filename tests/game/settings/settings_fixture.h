// What the settings tests start from: the shared state's fixture (an empty preference store of its
// own, recording analytics), a mixer with no sound device, the engine's four quality levels, the
// terms in English and Russian, and the settings object built in code (its post-processing volume,
// four quality toggles in a group and two sliders, wired as the scenes wire them), inactive so a test can fill the store first.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "../state/state_test.h"
#include "engine/audio/audio_device.h"
#include "engine/core/game_object.h"
#include "engine/locale/localization.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/quality_settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "game/settings/settings.h"

namespace game::test {

inline constexpr const char* kSettingsTerms =
    "Key,English [en],Russian [ru]\n"
    "Settings,Settings,Настройки\n"
    "Music,Music,Музыка\n";

class SettingsTest : public StateTest {
 protected:
  SettingsTest() : texts_(*engine::Localization::Parse(kSettingsTerms, "terms.csv", "en")) {
    textsScope_.emplace(texts_);
    canvas_ = engine::GameObject::Create("Canvas");
    canvas_->AddComponent<engine::Canvas>();
    canvas_->AddComponent<engine::RectTransform>();
    holder_ = engine::GameObject::Create("Settings");
    holder_->SetActive(false);
    volume_ = holder_->AddComponent<engine::PostProcessVolume>();
    settings_ = holder_->AddComponent<Settings>();
    settings_->volumeProfiles = {engine::PostProcessVolume::kPlain, engine::PostProcessVolume::kGraded};
    auto* group = canvas_->AddComponent<engine::ToggleGroup>();
    for (int level = 0; level < 4; ++level) {
      engine::GameObject* object = engine::GameObject::Create("Quality" + std::to_string(level), &canvas_->transform());
      object->AddComponent<engine::RectTransform>();
      auto* toggle = object->AddComponent<engine::Toggle>();
      toggle->group = group;
      toggle->onValueChanged.AddListener([this, level](bool on) {
        if (on) settings_->SetSettings(level);
      });
      settings_->toggles.emplace_back(toggle);
    }
    settings_->music = Slider("Music");
    settings_->music->onValueChanged.AddListener([this](float v) { settings_->SetMusicVolume(v); });
    settings_->sound = Slider("Sound");
    settings_->sound->onValueChanged.AddListener([this](float v) { settings_->SetOtherVolume(v); });
  }
  ~SettingsTest() override { textsScope_.reset(); }

  /// Wakes the settings, as a scene's start does.
  void Open() { holder_->SetActive(true); }

  engine::Slider* Slider(const std::string& name) {
    engine::GameObject* object = engine::GameObject::Create(name, &canvas_->transform());
    object->AddComponent<engine::RectTransform>();
    return object->AddComponent<engine::Slider>();
  }

  float MixerDb(const char* parameter) const { return device_.mixer().GetFloat(parameter); }

  engine::AudioDevice device_{engine::AudioOutput::None};
  engine::Service<engine::AudioDevice>::Scope deviceScope_{device_};
  engine::QualitySettings quality_;
  engine::Service<engine::QualitySettings>::Scope qualityScope_{quality_};
  engine::Localization texts_;
  std::optional<engine::Service<engine::Localization>::Scope> textsScope_;
  engine::GameObject* canvas_ = nullptr;
  engine::GameObject* holder_ = nullptr;
  engine::PostProcessVolume* volume_ = nullptr;
  Settings* settings_ = nullptr;
};

}  // namespace game::test
