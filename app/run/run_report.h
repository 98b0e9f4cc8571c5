// RunReport: what a process played, written as JSON when it ends (--report FILE.json): one entry
// per run (level, whether it was an extra level and whose parts it gave, car, why it ended, the
// run's figures, money and parts, its kills and the car's health lost, what was credited, which
// saved keys the results wrote, the zombies its spawn points made and the most awake at once, the
// game time it began and ended at), each upgrade step bought in the garage, the money the garage
// paid outside a run (the rating reward), each car as the garage first shows it open and, for the
// whole process, the game and wall-clock seconds and the frame, physics step and game-code times
// (medians and maxima). A career of thousands of runs keeps a few dozen bytes per run and per
// purchase (a car has a bounded number of steps to buy) and histograms of the times, so its memory
// stays flat.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log_histogram.h"
#include "engine/core/ref.h"
#include "engine/core/subsystem.h"
#include "engine/reflect/json.h"
#include "game/state/combat_tally.h"

namespace game {
class Garage;
class GameManager;
}  // namespace game

namespace app {

class RunReport final : public engine::Subsystem {
 public:
  /// Made before the first level loads, it sees each run from its start.
  RunReport();
  RunReport(const RunReport&) = delete;
  RunReport& operator=(const RunReport&) = delete;
  void AfterLateUpdate(float dt) override;
  /// The report so far, runs still going included as unfinished.
  engine::Json ToJson() const;
  /// False with `error` when the file cannot be written.
  bool Write(const std::filesystem::path& file, std::string& error) const;
  /// A step of an upgrade bought in the garage: the car, the upgrade, the level it reached and
  /// what it took from the balance.
  void RecordPurchase(const std::string& car, const std::string& upgrade, int level, int price);
  /// Money the garage paid outside a run (the rating panel's reward): what reached the balance.
  void RecordReward(const std::string& reward, int amount);
  /// Runs played so far, the one going on included.
  std::size_t runCount() const { return runs_.size() + (open_ ? 1 : 0); }

 private:
  /// What the run going on shows, as the report writes it.
  struct Run {
    std::string level;
    bool extraLevel = false;
    std::optional<std::string> extraLevelCar;  // the car an extra level gives parts of
    std::optional<std::string> car;  // none while no car was seen
    bool finished = false;
    const char* endState = nullptr;  // why it ended, none while it goes on
    int timer = 0;
    float distance = 0.0f;
    int killZombies = 0;
    float airTime = 0.0f;
    int totalMoney = 0;
    int moneyCredited = 0;
    int partsCollected = 0;
    game::CombatTally combat;  // shots and kills by cause
    bool resultsComplete = false;
    // The car's health when the run started and when it was last seen; none for a car without.
    std::optional<int> hpStart;
    int hpEnd = 0;
    std::vector<std::string> recordsWritten;
    double gameSecondsAtStart = 0.0;
    double gameSecondsAtEnd = 0.0;
    int spawnedZombies = 0;
    int peakAwakeZombies = 0;
  };
  /// A finished run in a few dozen bytes and no allocation of its own: its names point into
  /// names_, its saved keys are a stretch of recordNames_.
  struct Closed {
    std::uint32_t level = 0;
    std::int32_t car = -1;
    std::int32_t extraLevelCar = -1;  // none on a normal level
    const char* endState = nullptr;
    int timer = 0;
    float distance = 0.0f;
    int killZombies = 0;
    float airTime = 0.0f;
    int totalMoney = 0;
    int moneyCredited = 0;
    int partsCollected = 0;
    std::int32_t hpStart = 0;
    std::int32_t hpEnd = 0;
    game::CombatTally combat;
    std::uint32_t firstRecord = 0;
    std::uint32_t recordCount = 0;
    bool finished = false;
    bool resultsComplete = false;
    bool hasHealth = false;
    bool extraLevel = false;
    double gameSecondsAtStart = 0.0;
    double gameSecondsAtEnd = 0.0;
    int spawnedZombies = 0;
    int peakAwakeZombies = 0;
  };

  /// A level has just loaded, its car in place with its upgrades applied: the run starts here,
  /// before any physics step could have hurt the car.
  void SceneLoaded();
  void Find();
  void Look(const game::GameManager& manager);
  /// Notes each of the garage's cars the first time it shows open.
  void WatchCars(const game::Garage& garage);
  void Close();
  /// Money the rewarded adverts credited since the last look goes to the run they paid out: the one
  /// going on, or the one just closed when the payout came with or after the garage.
  void TakeAdvertPayouts();
  std::uint32_t NameIndex(const std::string& name);
  Run Open(const Closed& run) const;
  static engine::Json ToJson(const Run& run);

  /// One purchase in a few bytes: its names point into names_.
  struct Purchase {
    std::uint32_t car = 0;
    std::uint32_t upgrade = 0;
    int level = 0;
    int price = 0;
    int balanceAfter = 0;
    std::uint32_t afterRuns = 0;
    double gameSeconds = 0.0;
  };

  /// One reward in a few bytes: its name points into names_.
  struct Reward {
    std::uint32_t reward = 0;
    int amount = 0;
    std::uint32_t afterRuns = 0;
    double gameSeconds = 0.0;
  };

  /// A car the garage showed open: after how many runs and at what game time it was first seen so.
  /// A car open before the first run (the first car, or one opened in an earlier process) shows
  /// after none.
  struct Opened {
    std::uint32_t car = 0;
    std::uint32_t afterRuns = 0;
    double gameSeconds = 0.0;
  };

  std::vector<Closed> runs_;
  std::vector<Purchase> purchases_;
  std::vector<Opened> carsOpened_;
  std::vector<Reward> rewards_;
  // The few distinct level, car and key names of a career, each kept once.
  std::vector<std::string> names_;
  std::vector<std::uint32_t> recordNames_;
  Run current_;
  bool open_ = false;
  // Medians within 1 %, maxima exact; every frame's times kept would grow by megabytes an hour.
  engine::LogHistogram frameMs_, physicsStepMs_, gameCodeMs_;
  std::chrono::steady_clock::time_point start_;
  // The level's run controller, found once per level (null in the garage).
  engine::Ref<game::GameManager> manager_;
  // The garage, found once per garage scene (null in a level).
  engine::Ref<game::Garage> garage_;
  // The spawn points' count as the run began: the run's own zombies are what it added since.
  long spawnedAtOpen_ = 0;
  int framesSinceSearch_ = 1000;
  // The advertising controller's payouts seen so far, and the part of them that paid the open run.
  std::int64_t advertsPaidSeen_ = 0;
  std::int64_t advertCredit_ = 0;
  // The scene manager outlives a report that tests make and drop: its call after a load reaches
  // the report only while this is alive.
  std::shared_ptr<RunReport*> self_;
};

}  // namespace app
