#include "engine/app/gamepad_input.h"

#include <SDL.h>

#include <algorithm>

#include "engine/app/input_feed.h"
#include "engine/core/log.h"
#include "engine/input/gamepad_device.h"
#include "engine/input/input_system.h"

namespace engine {
namespace {

// The device's buttons and axes are in SDL's own order, so an index is the control.
GamepadDevice::Control ButtonControl(int button) { return static_cast<GamepadDevice::Control>(button); }

GamepadDevice::Control AxisControl(int axis) {
  return static_cast<GamepadDevice::Control>(GamepadDevice::kButtonCount + axis);
}

// SDL's sticks read y down, from -32768 to 32767; the game's y is up and runs -1..1.
float AxisValue(int axis, Sint16 raw) {
  const float v = raw >= 0 ? float(raw) / 32767.0f : float(raw) / 32768.0f;
  return axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY ? -v : v;
}

// The pad's changes go through the input feed, so a recorded run keeps them.
void SendButton(int button, bool down) {
  ReplayEvent event;
  event.kind = "padButton";
  event.id = int(ButtonControl(button));
  event.down = down;
  InputFeed::Send(InputFeed::kPlatform, event);
}

void SendAxis(int axis, float value) {
  ReplayEvent event;
  event.kind = "padAxis";
  event.id = int(AxisControl(axis));
  event.x = value;
  InputFeed::Send(InputFeed::kPlatform, event);
}

void SendRelease() {
  ReplayEvent event;
  event.kind = "padRelease";
  InputFeed::Send(InputFeed::kPlatform, event);
}

}  // namespace

GamepadInput::GamepadInput() {
  // A is the button at the bottom on every pad, whatever its label says (a Nintendo pad prints A
  // on the right one): the game's controls are by position.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warn("no gamepads: SDL's game-controller layer did not start: {}", SDL_GetError());
    return;
  }
  started_ = true;
  // Controllers already plugged in arrive as added events on the first pump, as later ones do.
}

GamepadInput::~GamepadInput() {
  if (!started_) return;
  if (playing_ >= 0) SendRelease();
  for (const Open& open : open_) SDL_GameControllerClose(open.controller);
  open_.clear();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GamepadInput::FrameStart() {
  if (!started_) return;
  SDL_PumpEvents();
  SDL_Event events[64];
  int count = 0;
  while ((count = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE)) > 0)
    for (int i = 0; i < count; ++i) Handle(events[i]);
  // The raw joystick events behind them are nobody's; without a window nothing else would take
  // them and the queue would fill up.
  SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED);
}

bool GamepadInput::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: Added(event.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: Removed(event.cdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (event.cbutton.which == playing_ && event.cbutton.button < GamepadDevice::kButtonCount)
        SendButton(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.which == playing_ && event.caxis.axis < GamepadDevice::kAxisCount)
        SendAxis(event.caxis.axis, AxisValue(event.caxis.axis, event.caxis.value));
      return true;
    default:
      return event.type >= SDL_CONTROLLERAXISMOTION && event.type <= SDL_CONTROLLERSENSORUPDATE;
  }
}

void GamepadInput::Added(int deviceIndex) {
  if (!started_) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) {
    Log::Warn("a gamepad could not be opened: {}", SDL_GetError());
    return;
  }
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (std::any_of(open_.begin(), open_.end(), [id](const Open& o) { return o.id == id; })) {
    // Announced twice (plugged in as SDL started): SDL counts opens, so the second one goes.
    SDL_GameControllerClose(controller);
    return;
  }
  open_.push_back({id, controller});
  const char* name = SDL_GameControllerName(controller);
  Log::Info("gamepad connected: {}", name != nullptr ? name : "(unnamed)");
  if (playing_ < 0) Play(id);
}

void GamepadInput::Removed(std::int32_t id) {
  const auto it = std::find_if(open_.begin(), open_.end(), [id](const Open& o) { return o.id == id; });
  if (it == open_.end()) return;
  SDL_GameControllerClose(it->controller);
  open_.erase(it);
  Log::Info("gamepad disconnected");
  if (id != playing_) return;
  playing_ = -1;
  // Let go of everything it held: a pad pulled out with the trigger down must not drive on.
  SendRelease();
  if (!open_.empty()) Play(open_.front().id);
}

void GamepadInput::Play(std::int32_t id) {
  playing_ = id;
  const auto it = std::find_if(open_.begin(), open_.end(), [id](const Open& o) { return o.id == id; });
  if (it == open_.end() || InputSystem::Get() == nullptr) return;
  // It takes over as it is held now; its earlier presses went to no one.
  SendRelease();
  for (int b = 0; b < GamepadDevice::kButtonCount; ++b)
    if (SDL_GameControllerGetButton(it->controller, SDL_GameControllerButton(b)) != 0) SendButton(b, true);
  for (int a = 0; a < GamepadDevice::kAxisCount; ++a)
    SendAxis(a, AxisValue(a, SDL_GameControllerGetAxis(it->controller, SDL_GameControllerAxis(a))));
}

}  // namespace engine
