// VirtualGamepad: a game controller made with SDL's virtual-joystick API, plugged in on
// construction and pulled out on Unplug or destruction, with every button and axis of SDL's
// standard layout; SDL gives it the standard mapping, as its database gives a real pad. Triggers
// rest at the bottom of their travel, as on a real pad.
#pragma once

#include <SDL.h>

namespace gamepad_test {

class VirtualGamepad {
 public:
  VirtualGamepad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return;
    joystick_ = SDL_JoystickOpen(index);
    if (joystick_ == nullptr) return;
    id_ = SDL_JoystickInstanceID(joystick_);
    Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.0f);
    Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
  }
  ~VirtualGamepad() { Unplug(); }
  VirtualGamepad(const VirtualGamepad&) = delete;
  VirtualGamepad& operator=(const VirtualGamepad&) = delete;

  bool plugged() const { return joystick_ != nullptr; }
  SDL_JoystickID id() const { return id_; }
  void Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  }
  /// -1..1 for a stick (y down, as SDL reads it); 0..1 for a trigger. A stick's range is SDL's
  /// -32768..32767, so a full push left is -32768, as on a real pad, and reads -1 exactly.
  void Stick(SDL_GameControllerAxis axis, float value) {
    const float v = value < -1.0f ? -1.0f : value > 1.0f ? 1.0f : value;
    SDL_JoystickSetVirtualAxis(joystick_, axis, Sint16(v < 0.0f ? v * 32768.0f : v * 32767.0f));
  }
  // A virtual trigger axis spans the whole joystick range, its bottom at -32768.
  void Trigger(SDL_GameControllerAxis axis, float value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, Sint16(-32768.0f + value * 65535.0f));
  }
  void Unplug() {
    if (joystick_ == nullptr) return;
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
  }

 private:
  SDL_Joystick* joystick_ = nullptr;
  SDL_JoystickID id_ = -1;
};

}  // namespace gamepad_test
