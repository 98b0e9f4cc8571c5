// Autopilot: a bot that plays the game through the same input a player gives: it presses the
// control keys of the car on the input system's virtual keyboard (steer toward the road ahead,
// throttle, brake before sharp bends, turbo on straights, back out when stuck), presses the
// fire key while a zombie stands within reach of a fitted weapon, presses the results panel's
// garage button once the panel is filled, and in the garage starts the next run,
// so a long run of the program plays level after level.
#pragma once

#include <glm/vec3.hpp>

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/subsystem.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {
class AutopilotRoute;
class GameManager;
class Weapon;
class Zombie;
}  // namespace game

namespace app {

class GarageStandIn;

class Autopilot final : public engine::Subsystem {
 public:
  void FrameStart() override;

  /// Runs the bot has started from the garage.
  int runsStarted() const { return runs_; }

 private:
  void Drive(engine::GameObject& car);
  void Aim(engine::GameObject& car);
  void Hold(const char* key, bool down);
  void Release();
  /// Presses and lets go of an on-screen button, as a finger would.
  static bool Tap(engine::RectTransform& button);

  // Which of the car's keys the bot holds: w, s, a, d, space, shift, e.
  bool held_[7] = {};
  int progress_ = 0;           // the route point the car has passed
  const void* route_ = nullptr;
  double stuckSince_ = -1.0;
  double reverseUntil_ = -1.0;
  double pressedAt_ = -1.0;
  double seenGarageAt_ = -1.0;
  double resultsAt_ = -1.0;
  int runs_ = 0;
  // What the scene holds, found once per scene: a search of every object each frame would cost a
  // large level more than the rest of the bot.
  void FindScene();
  engine::Ref<game::GameManager> manager_;
  engine::Ref<game::AutopilotRoute> routeObject_;
  engine::Ref<GarageStandIn> garage_;
  int framesSinceSearch_ = 1000;
  // The standing zombies of the level, found again every so often.
  std::vector<engine::Ref<game::Zombie>> zombies_;
  // The car's weapons, hidden ones too (an upgrade shows them), found with the zombies.
  std::vector<engine::Ref<game::Weapon>> weapons_;
  int framesSinceZombieSearch_ = 1000;
};

}  // namespace app
