// SettingsShortcut: a controller's Start opens the settings panel and, pressed again, closes it,
// through the same buttons a tap uses (the gear and the panel's close button), so the panel opens
// with the saved settings shown and its events logged exactly as on a tap. A button a tap could not
// press now (hidden, or under the start-up loading screen) is not pressed.
#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class InputAction;
class InputActionAsset;
}  // namespace engine

namespace game {

class AnimatorControllerForUi;

class SettingsShortcut : public engine::Behaviour {
 public:
  /// The gear that opens the panel, and the panel's own close button.
  engine::Ref<engine::Button> openButton;
  engine::Ref<engine::Button> closeButton;
  /// The sliding panel, whose state says which of the two a press means.
  engine::Ref<AnimatorControllerForUi> panel;

  SettingsShortcut();
  ~SettingsShortcut() override;

  /// What a Start press does: the close button while the panel is open, else the gear.
  void Toggle();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::unique_ptr<engine::InputActionAsset> asset_;
  engine::InputAction* start_ = nullptr;
  int handle_ = -1;
};

}  // namespace game
