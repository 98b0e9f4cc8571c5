// OnScreenControls: the virtual keyboard and mouse that on-screen buttons press. A button names a
// control path ("<Keyboard>/e"); pressing it sets that control on the virtual device of the same
// kind, so every action bound to the path responds exactly as to the physical key.
#pragma once

#include <string_view>

#include "engine/input/keyboard_device.h"
#include "engine/input/mouse_device.h"

namespace engine {

class OnScreenControls {
 public:
  /// Sends 1 to the control; false, and nothing changes, for a path no device has.
  bool Press(std::string_view path) { return Send(path, 1.0f); }
  /// Sends 0 to the control.
  bool Release(std::string_view path) { return Send(path, 0.0f); }
  /// Keys and buttons are held for values from 0.5 up; mouse movement and scroll add the value.
  /// An either-side key ("<Keyboard>/shift") holds its left side.
  bool Send(std::string_view path, float value);
  void ReleaseAll();

  const KeyboardDevice& keyboard() const { return keyboard_; }
  const MouseDevice& mouse() const { return mouse_; }
  MouseDevice& mouse() { return mouse_; }

 private:
  KeyboardDevice keyboard_;
  MouseDevice mouse_;
};

}  // namespace engine
