// GamepadInput: the platform side of game controllers, through SDL's game-controller layer and the
// mapping database SDL ships (the buttons by position: south, east, ...; the sticks and triggers).
// Controllers may come and go while the game runs: the first one connected plays and feeds the
// input system's gamepad; the others wait. When the one playing goes away its held buttons and
// pushed sticks are let go at once (no throttle stuck down) and the next connected one, if any,
// takes over. The window hands on the controller events it pumps; without a window (a test)
// FrameStart pumps them itself.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/service.h"
#include "engine/core/subsystem.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class GamepadInput final : public Subsystem, public Service<GamepadInput> {
 public:
  /// Starts SDL's game-controller layer; a machine where it cannot start plays without gamepads.
  GamepadInput();
  ~GamepadInput() override;
  GamepadInput(const GamepadInput&) = delete;
  GamepadInput& operator=(const GamepadInput&) = delete;

  bool available() const { return started_; }
  /// True for a controller event (it is used); anything else is left to the caller.
  bool Handle(const SDL_Event& event);
  /// SDL's instance id of the controller that plays, or -1.
  std::int32_t playing() const { return playing_; }
  int connectedCount() const { return int(open_.size()); }

  /// Takes the controller events waiting in SDL's queue, before the input system reads the pad.
  void FrameStart() override;

 private:
  struct Open {
    std::int32_t id;
    _SDL_GameController* controller;
  };
  void Added(int deviceIndex);
  void Removed(std::int32_t id);
  /// Makes `id` the one that plays, with the state it has now.
  void Play(std::int32_t id);
  bool started_ = false;
  // In the order they were connected: the front one plays.
  std::vector<Open> open_;
  std::int32_t playing_ = -1;
  Scope installed_{*this};
};

}  // namespace engine
