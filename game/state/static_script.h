// StaticScript: the state that outlives a scene while the process runs (the chosen car, the level
// being played, the run's kills, advertisement counters, once-per-process service flags), and the
// three money operations every change of the player's balance goes through. Everything here is
// class-wide: nothing is kept per instance, and nothing here is saved (the balance lives in the
// preference store under SaveKeys::kMoney). Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/state/combat_tally.h"

namespace game {

// Defined by the garage's tutorial, the sliding panels and the advertising controller; only
// their handles are kept here.
class Tutorial;
class AnimationUiGroup;
class ADS;

class StaticScript : public engine::Behaviour {
 public:
  /// Every shared field with its initial value, in declared order. The fields below are names
  /// for these members, so Reset restores all of them at once. A new shared field goes in here,
  /// with its initial value, and gets its name below; it is never a static of its own.
  struct State {
    engine::Ref<engine::GameObject> curCar;
    engine::Ref<engine::GameObject> curCarForLevel;
    int killedZombies = 0;
    CombatTally combatTally;
    std::string curLevelName;
    std::string extraLevelCarName;
    bool extraLevel = false;
    engine::Ref<Tutorial> tutorial;
    int lastClaimedMoney = 0;
    int ADSCounter = 0;
    bool fetch = false;
    bool firstStart = false;
    bool firstStartADS = false;
    bool playGames = false;
    std::vector<engine::Ref<AnimationUiGroup>> animationUiGroup;
    bool lastGameADSActivete = false;
    engine::Ref<game::ADS> ADS;
  };

 private:
  static State state_;

 public:
  /// The chosen car: the garage's display car, replaced by the car template of the same name
  /// when a level is launched.
  static inline engine::Ref<engine::GameObject>& curCar = state_.curCar;
  /// The car instance driving in the current level; zombies chase it.
  static inline engine::Ref<engine::GameObject>& curCarForLevel = state_.curCarForLevel;
  /// Zombies killed in the current run.
  static inline int& killedZombies = state_.killedZombies;
  /// The current run's shots and kills by cause, for its report.
  static inline CombatTally& combatTally = state_.combatTally;
  /// "Level-N", with a trailing "E" on an extra level; empty in the garage.
  static inline std::string& curLevelName = state_.curLevelName;
  /// On an extra level, the car whose parts the level awards.
  static inline std::string& extraLevelCarName = state_.extraLevelCarName;
  static inline bool& extraLevel = state_.extraLevel;
  /// The scene's tutorial controller, registered when it is created.
  static inline engine::Ref<Tutorial>& tutorial = state_.tutorial;
  /// The last finished run's money, before doubling; the rewarded advertisement pays from it.
  static inline int& lastClaimedMoney = state_.lastClaimedMoney;
  /// Garage starts in this process.
  static inline int& ADSCounter = state_.ADSCounter;
  /// The remote configuration fetch has been started.
  static inline bool& fetch = state_.fetch;
  /// The loading screen's first-start sequence has run.
  static inline bool& firstStart = state_.firstStart;
  /// The persistent advertising controller exists; later copies remove themselves.
  static inline bool& firstStartADS = state_.firstStartADS;
  /// The game-services sign-in has been initialised.
  static inline bool& playGames = state_.playGames;
  /// The garage's panel groups, replaced each time the garage loads.
  static inline std::vector<engine::Ref<AnimationUiGroup>>& animationUiGroup = state_.animationUiGroup;
  /// The last run was left through a rewarded advertisement.
  static inline bool& lastGameADSActivete = state_.lastGameADSActivete;
  /// The persistent advertising controller.
  static inline engine::Ref<game::ADS>& ADS = state_.ADS;

  /// Puts every shared field back to its initial value, as a new process has them. The game
  /// itself never resets them as a whole (each is written where its table says); test fixtures
  /// and tools that start over within one process do. The few class-wide fields the game keeps
  /// outside this class (the running scene's camera shake, the cloud save's process start time)
  /// are cleared by this same call when they come, never by a reset of their own.
  static void Reset();
  /// How a class-wide field kept above this library joins Reset: `clear` runs at every Reset from
  /// then on, in the order the hooks came. Adding the same function again changes nothing, so a
  /// behaviour may add its hook each time one is created.
  static void AddResetHook(void (*clear)());

  /// What a gain of `money` credits: every gain in the game pays twice over. The one place the
  /// doubling is decided; AddMoney credits this and the results panel shows it.
  static std::int64_t Credited(int money) { return 2 * static_cast<std::int64_t>(money); }
  /// Credits a gain, doubled (Credited). Logs the earn event.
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
