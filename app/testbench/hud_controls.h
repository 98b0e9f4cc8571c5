// HudControls: what the test scenes' interface calls: the music volume from a slider (0..1 to
// decibels on the "Music" group), an on-screen key pressed and released by a button, and a line
// of text that shows an input action's value, so the on-screen path can be seen driving it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class InputActionAsset;
class Text;
}  // namespace engine

namespace app {

class HudControls : public engine::Behaviour {
 public:
  /// The key an on-screen button presses, e.g. "<Keyboard>/e".
  std::string onScreenPath = "<Keyboard>/e";
  /// An action asset under content/ and the action shown, e.g. "Drive/Fire".
  std::string actionAsset = "input/Test.json";
  std::string action = "Drive/Fire";
  engine::Ref<engine::Text> readout;

  void SetMusicVolume(float level);
  void PressKey();
  void ReleaseKey();

  HudControls();
  HudControls(const HudControls& other);
  ~HudControls() override;

 protected:
  void Start() override;
  void Update() override;

 private:
  std::unique_ptr<engine::InputActionAsset> asset_;
};

}  // namespace app
