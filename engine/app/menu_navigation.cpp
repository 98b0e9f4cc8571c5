#include "engine/app/menu_navigation.h"

#include "engine/input/input_action.h"
#include "engine/input/input_action_asset.h"
#include "engine/reflect/load_error.h"
#include "engine/ui/event_system.h"

namespace engine {

LoadResult<std::unique_ptr<MenuNavigation>> MenuNavigation::Open(const ContentDirectory& content) {
  auto copy = InputActionAsset::CopyOf(content, kAssetName);
  if (!copy) return copy.error();
  for (const char* path : {kNavigate, kSubmit, kSettings})
    if ((*copy)->FindAction(path) == nullptr)
      return LoadError(std::string("input/") + kAssetName + ".json", "", "",
                       std::string("the menus need the action '") + path + "', which the asset does not have");
  return std::make_unique<MenuNavigation>(std::move(*copy));
}

MenuNavigation::MenuNavigation(std::unique_ptr<InputActionAsset> asset) : asset_(std::move(asset)) {
  // Navigate is a Value action: it is performed as the d-pad's direction changes, once per push
  // (holding a direction does not run through the buttons). Submit is performed once per press.
  if (InputAction* navigate = asset_->FindAction(kNavigate)) {
    navigate->AddPerformed([](const InputAction& action) {
      if (EventSystem* events = EventSystem::Get()) events->MoveFocus(action.ReadVector());
    });
    navigate->map().Enable();
  }
  if (InputAction* submit = asset_->FindAction(kSubmit)) {
    submit->AddPerformed([](const InputAction&) {
      if (EventSystem* events = EventSystem::Get()) events->SubmitFocus();
    });
    submit->map().Enable();
  }
}

MenuNavigation::~MenuNavigation() = default;

}  // namespace engine
