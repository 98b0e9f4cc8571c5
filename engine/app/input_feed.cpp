/*
 * Carries input events from their sources to the devices they act on. Send is the entry for live
 * input: it drops the event when the feed is closed, hands it to the recorder if there is one,
 * then applies it. Apply skips those steps, so a recording's events get through a closed feed.
 * Both end in ApplyLive, which picks the target by the event's kind.
 */
#include "engine/app/input_feed.h"

#include <glm/vec2.hpp>

#include "engine/app/replay_recorder.h"
#include "engine/core/keyboard.h"
#include "engine/core/runtime.h"
#include "engine/input/gamepad_device.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace engine {
namespace {

// The keys the test benches read as plain keys, besides the actions.
void SetPlainKey(const std::string& name, bool down) {
  // A name that matches none of these changes no plain key.
  if (name == "upArrow") Keyboard::Set(Keyboard::Key::kUp, down);
  if (name == "downArrow") Keyboard::Set(Keyboard::Key::kDown, down);
  if (name == "leftArrow") Keyboard::Set(Keyboard::Key::kLeft, down);
  if (name == "rightArrow") Keyboard::Set(Keyboard::Key::kRight, down);
  if (name == "space") Keyboard::Set(Keyboard::Key::kSpace, down);
}

// Buttons hold the ids from 0 to kButtonCount - 1 and axes the kAxisCount ids after them. A replay
// file may carry other numbers, so this is checked before the cast to a Control.
bool PadControl(int id, bool button) {
  return button ? id >= 0 && id < GamepadDevice::kButtonCount
                : id >= GamepadDevice::kButtonCount && id < GamepadDevice::kButtonCount + GamepadDevice::kAxisCount;
}

}  // namespace

void InputFeed::Send(const char* source, ReplayEvent event) {
  InputFeed* feed = Get();
  if (feed == nullptr) {
    ApplyLive(event, nullptr);
    return;
  }
  // Comes before the recorder, so a dropped event is not written down either.
  if (!feed->live_) return;
  if (feed->recorder_ != nullptr) {
    // Only the recording needs the source; ApplyLive does not read it.
    event.source = source;
    feed->recorder_->Event(event);
  }
  // A note tells what a source saw as it played; live, that source has already acted on it.
  if (event.kind != "note") feed->Apply(event);
}

void InputFeed::Apply(const ReplayEvent& event) { ApplyLive(event, &noteListener_); }

// An event whose target does not exist, or whose kind is not listed, does nothing. A new kind
// needs a branch here and an entry in the replay reader's list of kinds, or its recordings are
// refused.
void InputFeed::ApplyLive(const ReplayEvent& event,
                          const std::function<void(const std::string&, const std::vector<std::string>&)>* notes) {
  InputSystem* input = InputSystem::Get();
  EventSystem* pointers = EventSystem::Get();
  const std::string& kind = event.kind;
  const glm::vec2 at{event.x, event.y};
  if (kind == "key") {
    if (input != nullptr) input->keyboard().SetKey(event.name, event.down);
    SetPlainKey(event.name, event.down);
  } else if (kind == "quit") {
    if (Runtime* runtime = Runtime::Get()) runtime->RequestQuit();
  } else if (kind == "mouseButton") {
    if (input != nullptr) input->mouse().SetButton(event.name, event.down);
  } else if (kind == "mouseDelta") {
    if (input != nullptr) input->mouse().AddDelta(at);
  } else if (kind == "scroll") {
    if (input != nullptr) input->mouse().AddScroll(event.y);
  } else if (kind == "pointerDown") {
    if (pointers != nullptr) pointers->PointerDown(event.id, at);
  } else if (kind == "pointerMove") {
    if (pointers != nullptr) pointers->PointerMove(event.id, at);
  } else if (kind == "pointerUp") {
    if (pointers != nullptr) pointers->PointerUp(event.id, at);
  } else if (kind == "padButton") {
    if (input != nullptr && PadControl(event.id, true))
      input->gamepad().SetButton(static_cast<GamepadDevice::Control>(event.id), event.down);
  } else if (kind == "padAxis") {
    // The replay reader lets x reach 1e9 in size, so the axis is clamped here.
    if (input != nullptr && PadControl(event.id, false))
      input->gamepad().SetAxis(static_cast<GamepadDevice::Control>(event.id), std::clamp(event.x, -1.0f, 1.0f));
  } else if (kind == "padRelease") {
    if (input != nullptr) input->gamepad().ReleaseAll();
  } else if (kind == "press") {
    if (input != nullptr) {
      if (event.down) input->onScreen().Press(event.name);
      else input->onScreen().Release(event.name);
    }
  } else if (kind == "screen") {
    // The interface lays itself out for the size the window had; a replay without a window keeps it.
    if (event.x >= 1.0f && event.y >= 1.0f) Canvas::SetScreenSize(at);
  } else if (kind == "note") {
    // Both checks are needed: without a feed there is no listener pointer, and calling an empty
    // std::function throws.
    if (notes != nullptr && *notes) (*notes)(event.name, event.args);
  }
}

ReplayEvent InputFeed::Key(std::string name, bool down) {
  ReplayEvent event;
  event.kind = "key";
  event.name = std::move(name);
  event.down = down;
  return event;
}

ReplayEvent InputFeed::Pointer(const char* kind, int id, float x, float y) {
  ReplayEvent event;
  event.kind = kind;
  event.id = id;
  event.x = x;
  event.y = y;
  return event;
}

ReplayEvent InputFeed::Note(std::string name, std::vector<std::string> args) {
  ReplayEvent event;
  event.kind = "note";
  event.name = std::move(name);
  event.args = std::move(args);
  return event;
}

}  // namespace engine
