// Autopilot: a bot that plays the game through the same input a player gives: it presses the
// control keys of the car on the input system's virtual keyboard as its AutopilotDriver decides
// (steer toward the road ahead, throttle, brake before sharp bends, turbo on straights, back out
// when stuck, fire while a zombie stands within reach of a fitted weapon), presses the results panel's
// garage button once the panel is filled, and in the garage taps the screen as a finger would:
// through the hints, buying the upgrades it can afford in a fixed order of usefulness, opening a
// car once it has its parts, switching to the best open car and launching the furthest level it
// has reached (an extra level now and then). A long run of the program is a player's career.
#pragma once

#include <glm/vec3.hpp>

#include <string>
#include <vector>

#include "app/run/autopilot_driver.h"
#include "engine/core/ref.h"
#include "engine/core/subsystem.h"

namespace engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {
class AutopilotRoute;
class Garage;
class GameManager;
}  // namespace game

namespace app {

class RunReport;

class Autopilot final : public engine::Subsystem {
 public:
  void FrameStart() override;

  /// Runs the bot has started from the garage.
  int runsStarted() const { return runs_; }
  /// Where the bot's purchases are recorded; may be none.
  void SetReport(RunReport* report) { report_ = report; }

  /// The upgrades in the order the bot buys them: what carries a car further first.
  static constexpr const char* kUsefulness[] = {"Fuel", "Engine", "Armor", "Transmission", "Weapons", "Turbo", "Wheels",
                                                "wheelBreakTorqueLevel"};
  /// Every this many runs the bot plays an extra level, when one is open for a car still locked.
  static constexpr int kExtraLevelEvery = 4;
  /// Every this many runs from the garage the bot leaves the results through the ×2 advertisement
  /// (the first such run is the first one), when one is loaded; otherwise through the garage button.
  static constexpr int kRewardedEvery = 8;
  /// Where in a frame its input enters (after the input system has read the devices), as a
  /// recording names it: a replay feeds the recorded taps and presses at this point instead.
  static constexpr const char* kSource = "autopilot";
  /// What it notes in a recording besides its input, for the report of a replay: a purchase
  /// (car, upgrade, level, price) and a reward (what for, amount).
  static constexpr const char* kPurchaseNote = "purchase";
  static constexpr const char* kRewardNote = "reward";

 private:
  void Apply(const DriveDecision& hands);
  void Hold(const char* key, bool down);
  void Release();
  /// Presses and lets go of an on-screen button, as a finger would.
  static bool Tap(engine::RectTransform& button);
  /// Taps the object's button, if it has a rectangle; false when there is nothing to tap.
  bool TapObject(engine::GameObject* object, double now);
  /// Taps the hint panel's Next while a hint is on screen.
  bool NextHint(double now);
  void PlayGarage(game::Garage& garage, double now);
  bool AnswerRating(game::Garage& garage, double now);
  /// Closes an advertisement over the garage once its close button is there; false when none is up.
  bool CloseAdvert(double now);
  /// The first upgrade of kUsefulness the balance covers and that has steps left, or none.
  static engine::GameObject* UpgradeToBuy(const game::Garage& garage);
  bool ChooseCar(game::Garage& garage, double now);
  void ChooseLevel(game::Garage& garage, double now);

  // Which of the car's keys the bot holds: w, s, a, d, space, shift, e.
  bool held_[7] = {};
  AutopilotDriver driver_;
  double pressedAt_ = -1.0;
  double seenGarageAt_ = -1.0;
  double resultsAt_ = -1.0;
  int runs_ = 0;
  // What the scene holds, found once per scene: a search of every object each frame would cost a
  // large level more than the rest of the bot.
  void FindScene();
  engine::Ref<game::GameManager> manager_;
  engine::Ref<game::AutopilotRoute> routeObject_;
  engine::Ref<game::Garage> garage_;
  RunReport* report_ = nullptr;
  double tappedAt_ = -1.0;
  bool launched_ = false;
  int framesSinceSearch_ = 1000;
};

}  // namespace app
