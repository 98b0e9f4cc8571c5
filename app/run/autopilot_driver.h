// AutopilotDriver: the autopilot's hands on the car in a run. Each frame it decides what a player
// would hold: throttle toward the road ahead, steer left or right of it, brake before a sharp bend
// taken too fast, turbo on a straight, back out when stuck against something, fire while a
// standing zombie is within a fitted weapon's reach, and on an extra level swerve for a part
// pickup. It only decides: the autopilot presses the keyboard's keys with what it says, and a
// test can work a gamepad's stick and triggers with it instead.
#pragma once

#include <vector>

#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {
class AutopilotRoute;
class PartCatcher;
class Weapon;
class Zombie;
}  // namespace game

namespace app {

/// The controls held for a frame, each on or off as a key is.
struct DriveDecision {
  bool drive = false;    // throttle
  bool reverse = false;  // backing out
  bool left = false;
  bool right = false;
  bool brake = false;
  bool turbo = false;
  bool fire = false;
};

class AutopilotDriver {
 public:
  /// How far down the road it looks for a part pickup to steer to, in metres.
  static constexpr float kPickupReach = 35.0f;

  /// What to hold this frame for `car` on `route` (none: straight on at full throttle), at the
  /// engine's time `now`. A new route starts it from the route's beginning.
  DriveDecision Decide(engine::GameObject& car, game::AutopilotRoute* route, double now);

 private:
  DriveDecision Steer(engine::GameObject& car, game::AutopilotRoute& route, double now);
  bool FireNow(engine::GameObject& car);
  /// On an extra level, the nearest part pickup down the road close enough to swerve for.
  const game::PartCatcher* PickupAhead(const engine::Transform& car);

  int progress_ = 0;  // the route point the car has passed
  const void* route_ = nullptr;
  double stuckSince_ = -1.0;
  double reverseUntil_ = -1.0;
  // The standing zombies of the level, found again every so often.
  std::vector<engine::Ref<game::Zombie>> zombies_;
  // The car's weapons, hidden ones too (an upgrade shows them), found with the zombies.
  std::vector<engine::Ref<game::Weapon>> weapons_;
  int framesSinceZombieSearch_ = 1000;
  std::vector<engine::Ref<game::PartCatcher>> pickups_;
  int framesSincePickupSearch_ = 1000;
};

}  // namespace app
