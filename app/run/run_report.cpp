/*
 * Watches the level being played and turns what it shows into a JSON report. Scene loads and late
 * frame updates lead to Look, which opens a run if none is open and overwrites current_ with the
 * game manager's latest figures; once the level is gone or another scene loads, Close packs that
 * last look into runs_. Names are kept once in names_ and referred to by index, so Open has to
 * unpack a closed run before ToJson can write it. Purchases, rewards and cars seen open are
 * stamped with the number of closed runs and the game time.
 */
#include "app/run/run_report.h"

#include <algorithm>
#include <fstream>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/player_prefs.h"
#include "engine/reflect/value_types.h"
#include "game/garage/garage.h"
#include "game/level/game_manager.h"
#include "game/level/player_spawner.h"
#include "game/services/ads.h"
#include "game/state/cars_stats.h"
#include "game/state/save_keys.h"
#include "game/state/static_script.h"
#include "game/zombies/zombie.h"
#include "game/zombies/zombie_spawn_dot.h"

namespace app {
namespace {

engine::Json Summary(const engine::LogHistogram& values) {
  return {{"median", values.Median()}, {"max", values.max()}};
}

// Returns string literals, which live as long as the program, so Run and Closed can keep the bare
// pointer without owning it. A value outside the listed cases comes out as "Finish".
const char* StateName(game::GameEndState state) {
  switch (state) {
    case game::GameEndState::Finish: return "Finish";
    case game::GameEndState::FuelLow: return "FuelLow";
    case game::GameEndState::Dead: return "Dead";
    case game::GameEndState::TimeEnd: return "TimeEnd";
    case game::GameEndState::Drowned: return "Drowned";
  }
  return "Finish";
}

// A sum of credits as the report's figures hold it.
int Clamped(std::int64_t money) {
  // Saturates instead of wrapping: a 64-bit sum of 3,000,000,000 is reported as 2,147,483,647.
  return static_cast<int>(std::clamp<std::int64_t>(money, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

RunReport::RunReport() : start_(std::chrono::steady_clock::now()), self_(std::make_shared<RunReport*>(this)) {
  // Without a scene manager no listener is added, and levels are then found by the search in Find
  // alone. The listener holds a weak pointer to a cell with this report's address, which stays
  // right because the report cannot be copied.
  if (engine::SceneManager* scenes = engine::SceneManager::Get())
    scenes->AddLoadedListener([self = std::weak_ptr<RunReport*>(self_)](engine::Scene&) {
      if (const std::shared_ptr<RunReport*> report = self.lock()) (*report)->SceneLoaded();
    });
}

void RunReport::SceneLoaded() {
  // Has to come before Look opens the next run, or money paid out for the level just left would be
  // credited to the new one.
  TakeAdvertPayouts();
  // The level before is gone with its scene: its run closes with what it last showed.
  if (open_) Close();
  framesSinceSearch_ = 0;
  manager_ = engine::GameObject::FindObjectOfType<game::GameManager>();
  garage_ = engine::GameObject::FindObjectOfType<game::Garage>();
  if (const game::GameManager* manager = manager_.get()) Look(*manager);
}

// Late in the frame, before a scene switch at its end: a press of the garage button is seen with
// the level still there; a run whose level is gone is closed with what it last showed.
void RunReport::AfterLateUpdate(float) {
  const engine::FrameProfile& profile = engine::Runtime::Get()->lastFrameProfile();
  frameMs_.Add(profile.frameMs);
  gameCodeMs_.Add(profile.gameCodeMs);
  // One sample per frame, the mean of its steps: 3 steps taking 6 ms together add 2 ms. A frame
  // without a step adds nothing, which also keeps the division from being by zero.
  if (profile.physicsSteps > 0) physicsStepMs_.Add(profile.physicsMs / profile.physicsSteps);

  TakeAdvertPayouts();
  Find();
  const game::GameManager* manager = manager_.get();
  // The order matters for the garage: the run is closed before WatchCars looks, so a car opened
  // right after the third run is stamped with 3 runs, not 2.
  if (manager == nullptr) {
    if (open_) Close();
    if (const game::Garage* garage = garage_.get()) WatchCars(*garage);
    return;
  }
  Look(*manager);
}

// A report made after its level or garage loaded finds it late, every few frames at most.
void RunReport::Find() {
  // The counter moves only while neither object is known. Starting at 1000 it lets the first call
  // search at once; after a reset to 0, nine calls pass and the tenth searches again.
  if (manager_ || garage_ || ++framesSinceSearch_ < 10) return;
  framesSinceSearch_ = 0;
  manager_ = engine::GameObject::FindObjectOfType<game::GameManager>();
  garage_ = engine::GameObject::FindObjectOfType<game::Garage>();
}

// A car opens with a tap in the garage, so the garage is where it is first seen open; a handful of
// saved keys a frame while it is on screen.
void RunReport::WatchCars(const game::Garage& garage) {
  for (const engine::Ref<engine::GameObject>& display : garage.cars) {
    const engine::GameObject* car = display.get();
    if (car == nullptr || engine::PlayerPrefs::GetInt(game::SaveKeys::CarKey(car->name(), game::SaveKeys::kOpen)) != 1)
      continue;
    const std::uint32_t name = NameIndex(game::SaveKeys::CarName(car->name()));
    // The garage is looked at frame after frame, so a car already noted is skipped; otherwise an
    // open car would be added again on each look.
    if (std::any_of(carsOpened_.begin(), carsOpened_.end(), [name](const Opened& o) { return o.car == name; })) continue;
    carsOpened_.push_back({name, std::uint32_t(runs_.size()), engine::Runtime::Get()->time().time});
  }
}

void RunReport::TakeAdvertPayouts() {
  const game::ADS* ads = game::StaticScript::ADS.get();
  if (ads == nullptr || ads->paidOut() == advertsPaidSeen_) return;
  // paidOut() is a running total, so the gain is its difference from the total last seen: 500 seen
  // and 800 now gives 300. The new total is remembered even when there is no run to credit, so
  // that money is not handed to a later one.
  const std::int64_t gain = ads->paidOut() - advertsPaidSeen_;
  advertsPaidSeen_ = ads->paidOut();
  if (open_) {
    // Kept apart as well as added to current_, because Look recomputes moneyCredited from the
    // manager's own credit and would otherwise drop the adverts' part.
    advertCredit_ += gain;
    current_.moneyCredited = Clamped(current_.moneyCredited + gain);
  } else if (!runs_.empty()) {
    runs_.back().moneyCredited = Clamped(runs_.back().moneyCredited + gain);
  }
}

void RunReport::Look(const game::GameManager& manager) {
  // The first look at a level sets what stays fixed for the run: level name, kind, start time and
  // the spawn count to measure from. What follows this block is refreshed on later looks too, so
  // the last look before Close is what the report keeps.
  if (!open_) {
    open_ = true;
    current_ = Run();
    advertCredit_ = 0;
    current_.level = engine::SceneManager::Get()->activeSceneName();
    // The garage or the launcher chose the kind of level before its scene loaded.
    current_.extraLevel = game::StaticScript::extraLevel;
    if (current_.extraLevel) current_.extraLevelCar = game::StaticScript::extraLevelCarName;
    current_.gameSecondsAtStart = engine::Runtime::Get()->time().time;
    spawnedAtOpen_ = game::ZombieSpawnDot::spawnedCount();
  }
  const auto* spawner = manager.playerSpawner.get();
  // With no spawner or no car the name and health stay as last seen, so a car that disappears does
  // not erase them.
  const engine::GameObject* car = spawner != nullptr ? spawner->curCar.get() : nullptr;
  if (car != nullptr) {
    current_.car = game::SaveKeys::CarName(car->name());
    if (const auto* stats = car->GetComponent<game::CarsStats>()) {
      // Set once, at the first look that finds the car's stats; hpEnd follows on each look. The
      // optional, not a zero, marks a car whose health was never seen.
      if (!current_.hpStart) current_.hpStart = stats->hP;
      current_.hpEnd = stats->hP;
    }
  }
  current_.finished = manager.finish;
  current_.endState = manager.finish ? StateName(manager.endState()) : nullptr;
  current_.timer = manager.timer;
  current_.distance = manager.distance;
  // The results take the run's kills a moment after it ends; until then the count goes on.
  current_.killZombies = manager.moneyReady() ? manager.killZombies : game::StaticScript::killedZombies;
  current_.airTime = manager.airTime;
  current_.totalMoney = manager.totalMoney;
  current_.moneyCredited = Clamped(manager.creditedMoney() + advertCredit_);
  current_.partsCollected = manager.totalParts;
  // The kills by cause stop where the results took the run's kills: a zombie that dies against
  // the stopped car afterwards is in neither.
  if (!manager.moneyReady()) current_.combat = game::StaticScript::combatTally;
  current_.resultsComplete = manager.resultsComplete();
  // Compared first, so an unchanged list is not copied string by string on each frame.
  if (current_.recordsWritten != manager.recordsWritten()) current_.recordsWritten = manager.recordsWritten();
  current_.gameSecondsAtEnd = engine::Runtime::Get()->time().time;
  // With 40 spawned when the run opened and 55 now, the run made 15.
  current_.spawnedZombies = int(game::ZombieSpawnDot::spawnedCount() - spawnedAtOpen_);
  current_.peakAwakeZombies = std::max(current_.peakAwakeZombies, game::Zombie::awakeCount());
}

// Packed as it closes: a run's own strings and vector, kept for each of thousands of runs, would
// scatter small blocks among the levels' allocations and hold on to their pages.
void RunReport::Close() {
  // Called only while a run is open. Names become indexes into names_, and a missing car or
  // extra-level car keeps the default -1, which Open reads back as none.
  Closed run;
  run.level = NameIndex(current_.level);
  if (current_.car) run.car = std::int32_t(NameIndex(*current_.car));
  run.extraLevel = current_.extraLevel;
  if (current_.extraLevelCar) run.extraLevelCar = std::int32_t(NameIndex(*current_.extraLevelCar));
  run.endState = current_.endState;
  run.timer = current_.timer;
  run.distance = current_.distance;
  run.killZombies = current_.killZombies;
  run.airTime = current_.airTime;
  run.totalMoney = current_.totalMoney;
  run.moneyCredited = current_.moneyCredited;
  run.partsCollected = current_.partsCollected;
  // Zero is a possible health, so a flag of its own tells whether any was seen.
  run.hasHealth = current_.hpStart.has_value();
  run.hpStart = current_.hpStart.value_or(0);
  run.hpEnd = current_.hpEnd;
  run.combat = current_.combat;
  // Read before the keys are appended: with 7 entries already in recordNames_ and 3 keys written
  // by this run, firstRecord is 7, recordCount 3, and the keys land at 7 to 9.
  run.firstRecord = std::uint32_t(recordNames_.size());
  run.recordCount = std::uint32_t(current_.recordsWritten.size());
  for (const std::string& key : current_.recordsWritten) recordNames_.push_back(NameIndex(key));
  run.finished = current_.finished;
  run.resultsComplete = current_.resultsComplete;
  run.gameSecondsAtStart = current_.gameSecondsAtStart;
  run.gameSecondsAtEnd = current_.gameSecondsAtEnd;
  run.spawnedZombies = current_.spawnedZombies;
  run.peakAwakeZombies = current_.peakAwakeZombies;
  runs_.push_back(run);
  current_ = Run();
  open_ = false;
}

// Gives the index of a name, adding it when new. Stored indexes rely on names_ only growing at its
// end: removing or sorting entries would make closed runs, purchases, rewards and opened cars
// point at other names. The linear search suits the few distinct names.
std::uint32_t RunReport::NameIndex(const std::string& name) {
  const auto found = std::find(names_.begin(), names_.end(), name);
  if (found != names_.end()) return std::uint32_t(found - names_.begin());
  names_.push_back(name);
  return std::uint32_t(names_.size() - 1);
}

// The reverse of Close. A figure added to Run must also go into Closed, Close, this method and
// ToJson, or it will show for the open run and fall back to its default once the run is closed.
RunReport::Run RunReport::Open(const Closed& closed) const {
  Run run;
  run.level = names_[closed.level];
  if (closed.car >= 0) run.car = names_[std::size_t(closed.car)];
  run.extraLevel = closed.extraLevel;
  if (closed.extraLevelCar >= 0) run.extraLevelCar = names_[std::size_t(closed.extraLevelCar)];
  run.finished = closed.finished;
  run.endState = closed.endState;
  run.timer = closed.timer;
  run.distance = closed.distance;
  run.killZombies = closed.killZombies;
  run.airTime = closed.airTime;
  run.totalMoney = closed.totalMoney;
  run.moneyCredited = closed.moneyCredited;
  run.partsCollected = closed.partsCollected;
  run.combat = closed.combat;
  run.resultsComplete = closed.resultsComplete;
  if (closed.hasHealth) run.hpStart = closed.hpStart;
  run.hpEnd = closed.hpEnd;
  for (std::uint32_t i = 0; i < closed.recordCount; ++i)
    run.recordsWritten.push_back(names_[recordNames_[closed.firstRecord + i]]);
  run.gameSecondsAtStart = closed.gameSecondsAtStart;
  run.gameSecondsAtEnd = closed.gameSecondsAtEnd;
  run.spawnedZombies = closed.spawnedZombies;
  run.peakAwakeZombies = closed.peakAwakeZombies;
  return run;
}

engine::Json RunReport::ToJson(const Run& run) {
  engine::Json json = {{"level", run.level}};
  json["extraLevel"] = run.extraLevel;
  json["extraLevelCar"] = run.extraLevelCar ? engine::Json(*run.extraLevelCar) : engine::Json(nullptr);
  // A run without a car has no "car" key at all, whereas extraLevelCar and endState are written as
  // null when absent.
  if (run.car) json["car"] = *run.car;
  json["finished"] = run.finished;
  json["endState"] = run.endState != nullptr ? engine::Json(run.endState) : engine::Json(nullptr);
  json["timer"] = run.timer;
  json["distance"] = run.distance;
  json["killZombies"] = run.killZombies;
  json["airTime"] = run.airTime;
  json["totalMoney"] = run.totalMoney;
  json["moneyCredited"] = run.moneyCredited;
  json["partsCollected"] = run.partsCollected;
  json["shotsFired"] = run.combat.shotsFired;
  engine::Json kills = engine::Json::object();
  for (std::size_t k = 0; k < game::CombatTally::kCauses; ++k) {
    const auto cause = static_cast<game::CombatTally::Cause>(k);
    kills[game::CombatTally::Name(cause)] = run.combat.kills(cause);
  }
  json["killsByCause"] = kills;
  json["resultsComplete"] = run.resultsComplete;
  // Health lost over the run: full health at the start less what was left at its end.
  if (run.hpStart) {
    json["hpStart"] = *run.hpStart;
    json["hpEnd"] = run.hpEnd;
    // Health falling from 100 to 35 gives 65. Without a starting health the three fields are
    // written as null, so the keys are still there for a reader.
    json["damageTaken"] = *run.hpStart - run.hpEnd;
  } else {
    for (const char* field : {"hpStart", "hpEnd", "damageTaken"}) json[field] = nullptr;
  }
  json["recordsWritten"] = run.recordsWritten;
  json["gameSecondsAtStart"] = run.gameSecondsAtStart;
  json["gameSecondsAtEnd"] = run.gameSecondsAtEnd;
  json["spawnedZombies"] = run.spawnedZombies;
  json["peakAwakeZombies"] = run.peakAwakeZombies;
  return json;
}

void RunReport::RecordPurchase(const std::string& car, const std::string& upgrade, int level, int price) {
  Purchase purchase;
  purchase.car = NameIndex(car);
  purchase.upgrade = NameIndex(upgrade);
  purchase.level = level;
  purchase.price = price;
  // The balance is read from the saved money at the time of the call, so the price must have been
  // taken from it by then for this to be the balance after the purchase.
  purchase.balanceAfter = engine::PlayerPrefs::GetInt(game::SaveKeys::kMoney);
  purchase.afterRuns = std::uint32_t(runs_.size());
  purchase.gameSeconds = engine::Runtime::Get()->time().time;
  purchases_.push_back(purchase);
}

void RunReport::RecordReward(const std::string& reward, int amount) {
  rewards_.push_back({NameIndex(reward), amount, std::uint32_t(runs_.size()), engine::Runtime::Get()->time().time});
}

engine::Json RunReport::ToJson() const {
  engine::Json runs = engine::Json::array();
  // Closed runs are unpacked one at a time, so their strings are not all held as Run objects at
  // once. The open run goes last, straight from current_, and stays open: a report can be taken in
  // the middle of a level.
  for (const Closed& run : runs_) runs.push_back(ToJson(Open(run)));
  if (open_) runs.push_back(ToJson(current_));
  engine::Json purchases = engine::Json::array();
  std::int64_t spent = 0;
  for (const Purchase& p : purchases_) {
    purchases.push_back({{"car", names_[p.car]}, {"upgrade", names_[p.upgrade]}, {"level", p.level}, {"price", p.price},
                         {"balanceAfter", p.balanceAfter}, {"afterRuns", p.afterRuns}, {"gameSeconds", p.gameSeconds}});
    spent += p.price;
  }
  engine::Json rewards = engine::Json::array();
  std::int64_t rewarded = 0;
  for (const Reward& r : rewards_) {
    rewards.push_back({{"reward", names_[r.reward]}, {"amount", r.amount}, {"afterRuns", r.afterRuns}, {"gameSeconds", r.gameSeconds}});
    rewarded += r.amount;
  }
  engine::Json opened = engine::Json::array();
  for (const Opened& o : carsOpened_)
    opened.push_back({{"car", names_[o.car]}, {"afterRuns", o.afterRuns}, {"gameSeconds", o.gameSeconds}});
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  return {{"runs", runs},
          {"purchases", purchases},
          {"spent", spent},
          {"rewards", rewards},
          {"rewarded", rewarded},
          {"carsOpened", opened},
          {"gameSeconds", engine::Runtime::Get()->time().time},
          {"wallSeconds", wall},
          {"frames", frameMs_.count()},
          {"frameMs", Summary(frameMs_)},
          {"physicsStepMs", Summary(physicsStepMs_)},
          {"gameCodeMs", Summary(gameCodeMs_)}};
}

bool RunReport::Write(const std::filesystem::path& file, std::string& error) const {
  // Opening empties an existing file, so an earlier report is gone even if the writing then fails.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  out << ToJson().dump(2) << "\n";
  // Closed by hand before the check, since closing flushes the buffer and a full disk may show
  // only then; the destructor would swallow that failure.
  out.close();
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace app
