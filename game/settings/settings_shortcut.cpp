/*
 * Lets a controller action work the settings panel by invoking the click of its open or close
 * button. OnEnable copies the action asset once, then subscribes Toggle and enables the action's
 * map; OnDisable undoes the last two and keeps the copy for the next enable. A negative handle_
 * means not subscribed.
 */
#include "game/settings/settings_shortcut.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input_action.h"
#include "engine/input/input_action_asset.h"
#include "engine/input/input_action_map.h"
#include "engine/reflect/asset_registry.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "game/ui/animator_controller_for_ui.h"
#include "game/vehicle/car_controller.h"

namespace game {

VORNHAUL_COMPONENT(SettingsShortcut, engine::Behaviour) {
  VORNHAUL_FIELD(openButton);
  VORNHAUL_FIELD(closeButton);
  VORNHAUL_FIELD(panel);
}

namespace {
// The controller's menu action for the settings, in the controller's own action asset.
constexpr const char* kStartAction = "Menu/Settings";

bool Pressable(const engine::Button* button) { return button != nullptr && engine::EventSystem::CanPressNow(*button); }
}  // namespace

SettingsShortcut::SettingsShortcut() = default;
SettingsShortcut::~SettingsShortcut() = default;

// Each shortcut listens to a copy of its own, as every user of an action asset does, so enabling
// or disabling it touches no other listener's actions.
void SettingsShortcut::OnEnable() {
  if (asset_ == nullptr) {
    const engine::AssetRegistry* registry = engine::AssetRegistry::Get();
    if (registry == nullptr) return;
    auto copy = engine::InputActionAsset::CopyOf(registry->content(), CarController::kGamepadAssetName);
    if (!copy) {
      engine::Log::Warn("SettingsShortcut: no controller shortcut to the settings: {}", copy.error().what());
      return;
    }
    asset_ = std::move(*copy);
    // Found within the copy that asset_ holds, so the two must be kept together.
    start_ = asset_->FindAction(kStartAction);
    if (start_ == nullptr) {
      engine::Log::Warn("SettingsShortcut: the controller's actions have no '{}'", kStartAction);
      return;
    }
  }
  // A second subscription would make one press call Toggle twice. An action that was not found
  // also ends here on later enables, without repeating the warning.
  if (start_ == nullptr || handle_ >= 0) return;
  handle_ = start_->AddPerformed([this](const engine::InputAction&) { Toggle(); });
  start_->map().Enable();
}

// The callback holds a bare this, so it must be removed before the object goes away. Resetting
// handle_ lets the next enable subscribe again.
void SettingsShortcut::OnDisable() {
  if (start_ == nullptr || handle_ < 0) return;
  start_->RemovePerformed(handle_);
  start_->map().Disable();
  handle_ = -1;
}

// Without a panel the settings count as closed, so the open button is tried. A button that cannot
// be pressed now makes the action do nothing.
void SettingsShortcut::Toggle() {
  const AnimatorControllerForUi* slide = panel.get();
  const bool open = slide != nullptr && slide->isOpen();
  engine::Button* button = open ? closeButton.get() : openButton.get();
  if (Pressable(button)) button->onClick.Invoke();
}

}  // namespace game
