// StaticScript: the state that outlives a scene while the process runs (the chosen car, the level
// being played, the run's kills, advertisement counters, once-per-process service flags), and the
// three money operations every change of the player's balance goes through. Everything here is
// class-wide: nothing is kept per instance, and nothing here is saved (the balance lives in the
// preference store under SaveKeys::kMoney). Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace game {

// Defined by the garage's tutorial, the sliding panels and the advertising controller; only
// their handles are kept here.
class Tutorial;
class AnimationUiGroup;
class ADS;

class StaticScript : public engine::Behaviour {
 public:
  /// The chosen car: the garage's display car, replaced by the car template of the same name
  /// when a level is launched.
  static inline engine::Ref<engine::GameObject> curCar;
  /// The car instance driving in the current level; zombies chase it.
  static inline engine::Ref<engine::GameObject> curCarForLevel;
  /// Zombies killed in the current run.
  static inline int killedZombies = 0;
  /// "Level-N", with a trailing "E" on an extra level; empty in the garage.
  static inline std::string curLevelName;
  /// On an extra level, the car whose parts the level awards.
  static inline std::string extraLevelCarName;
  static inline bool extraLevel = false;
  /// The scene's tutorial controller, registered when it is created.
  static inline engine::Ref<Tutorial> tutorial;
  /// The last finished run's money, before doubling; the rewarded advertisement pays from it.
  static inline int lastClaimedMoney = 0;
  /// Garage starts in this process.
  static inline int ADSCounter = 0;
  /// The remote configuration fetch has been started.
  static inline bool fetch = false;
  /// The loading screen's first-start sequence has run.
  static inline bool firstStart = false;
  /// The persistent advertising controller exists; later copies remove themselves.
  static inline bool firstStartADS = false;
  /// The game-services sign-in has been initialised.
  static inline bool playGames = false;
  /// The garage's panel groups, replaced each time the garage loads.
  static inline std::vector<engine::Ref<AnimationUiGroup>> animationUiGroup;
  /// The last run was left through a rewarded advertisement.
  static inline bool lastGameADSActivete = false;
  /// The persistent advertising controller.
  static inline engine::Ref<game::ADS> ADS;

  /// Credits a gain, doubled: every gain in the game pays twice over. Logs the earn event.
  static void AddMoney(int money);
  /// Debits a purchase as it is. Does not check the balance: callers ask CheckMoney first.
  /// Logs the spend event.
  static void SpendMoney(int money);
  /// Whether the balance covers `money`. Changes and logs nothing.
  static bool CheckMoney(int money);

  /// Switches the first registered panel group named exactly `groupName`; no such group, no change.
  static void AnimationUISystem(std::string groupName);
};

}  // namespace game
