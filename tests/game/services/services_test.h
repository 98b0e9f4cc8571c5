// What the tests of the game's services start from: the shared state's world (a store, recording
// analytics) with the recording advert service, remote configuration and social SDK installed, and
// two scenes to move between: an empty "Garage" (index 0) and an empty "Level-1" (tests of the
// shipped garage register the content's scenes instead). Frames are one 0.02 s physics step each.
#pragma once

#include <string>
#include <vector>

#include "../state/state_test.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "game/services/ads.h"
#include "sdk/ads/recording_mobile_ads.h"
#include "sdk/remote_config/recording_remote_config.h"
#include "sdk/social/recording_social.h"

namespace game::test {

class ServicesTest : public StateTest {
 protected:
  explicit ServicesTest(bool emptyScenes = true) {
    adsScope_.emplace(ads_);
    configScope_.emplace(config_);
    socialScope_.emplace(social_);
    if (!emptyScenes) return;
    runtime_.scenes().Register("Garage", [this](engine::Scene&, std::string&) {
      ++garageLoads_;
      return true;
    });
    runtime_.scenes().Register("Level-1", [](engine::Scene&, std::string&) { return true; });
  }
  ~ServicesTest() override {
    // The controller lives on past the scenes; it goes before the service its adverts came from.
    if (ADS* ads = StaticScript::ADS.get()) engine::Object::DestroyImmediate(&ads->gameObject());
    socialScope_.reset();
    configScope_.reset();
    adsScope_.reset();
  }

  void Load(const char* scene) {
    std::string error;
    ASSERT_TRUE(runtime_.scenes().LoadNow(runtime_.scenes().IndexOf(scene), &error)) << error;
  }
  void Frames(int n) { runtime_.RunFrames(n, kStep); }
  /// A controller object made as the garage scene makes it.
  ADS* MakeController() {
    engine::GameObject* holder = engine::GameObject::Create("ADS");
    return holder->AddComponent<ADS>();
  }
  /// Every analytics event as "name" or "name parameter=value".
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const auto& event : analytics_.events()) {
      std::string line = event.name;
      for (const auto& p : event.parameters) {
        line += " " + p.name + "=";
        if (const auto* text = std::get_if<std::string>(&p.value)) line += *text;
        else if (const auto* number = std::get_if<std::int64_t>(&p.value)) line += std::to_string(*number);
        else line += std::to_string(std::get<double>(p.value));
      }
      out.push_back(line);
    }
    return out;
  }
  std::vector<std::string> EventsNamed(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const std::string& e : Events())
      if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
  }

  sdk::RecordingMobileAds ads_;
  sdk::RecordingRemoteConfig config_{runtime_.dispatcher()};
  sdk::RecordingSocial social_{runtime_.dispatcher()};
  std::optional<engine::Service<sdk::MobileAds>::Scope> adsScope_;
  std::optional<engine::Service<sdk::RemoteConfig>::Scope> configScope_;
  std::optional<engine::Service<sdk::Social>::Scope> socialScope_;
  int garageLoads_ = 0;
};

}  // namespace game::test
