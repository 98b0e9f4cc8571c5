// MenuNavigation: a controller works the menus. It listens to the "Menu" map of its own copy of
// the controller's action asset (content/input/Gamepad.json): "Navigate" (the d-pad) moves the
// event system's focus from button to button of the screen, "Submit" (A) presses the focused one.
// The map's third action, "Settings" (Start), is left to whoever opens the settings; each listener
// takes its own copy of the asset, as every user of an action asset does.
#pragma once

#include <memory>

#include "engine/reflect/load_result.h"

namespace engine {

class ContentDirectory;
class InputActionAsset;

class MenuNavigation {
 public:
  static constexpr const char* kAssetName = "Gamepad";
  static constexpr const char* kNavigate = "Menu/Navigate";
  static constexpr const char* kSubmit = "Menu/Submit";
  /// Start: a Button action, performed once per press, for the settings (or pause) panel to open on.
  static constexpr const char* kSettings = "Menu/Settings";

  /// Listens to a fresh copy of content/input/Gamepad.json, or the error when it is broken or
  /// lacks one of the three actions.
  static LoadResult<std::unique_ptr<MenuNavigation>> Open(const ContentDirectory& content);
  explicit MenuNavigation(std::unique_ptr<InputActionAsset> asset);
  ~MenuNavigation();
  MenuNavigation(const MenuNavigation&) = delete;
  MenuNavigation& operator=(const MenuNavigation&) = delete;

 private:
  std::unique_ptr<InputActionAsset> asset_;
};

}  // namespace engine
