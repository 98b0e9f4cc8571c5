/*
 * Runs one level from start to results. StartGame looks up its helpers, resets the run's shared
 * counters and starts two routines, one for time and distance, one for the frame rate. Finish
 * takes the first end reported, stops both and starts EndGame, which opens the panel, collects the
 * figures, counts the money and then settles the records line by line. The panel can be left once
 * moneyReady_ is set, through Garage or GarageADS, and leaving_ lets just one of them pay. Much of
 * the state passes through StaticScript and PlayerPrefs.
 */
#include "game/level/game_manager.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/locale/localization.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/level/level_rewards.h"
#include "game/level/part_catcher.h"
#include "game/level/player_spawner.h"
#include "game/level/run_results.h"
#include "game/services/ads.h"
#include "game/state/cars_stats.h"
#include "game/state/save_keys.h"
#include "game/state/static_script.h"
#include "game/state/tutorial.h"
#include "game/ui/animator_controller_for_ui.h"
#include "game/vehicle/car_controll.h"
#include "sdk/analytics/analytics.h"

namespace game {

VORNHAUL_COMPONENT(GameManager, engine::Behaviour) {
  VORNHAUL_FIELD(playerSpawner);
  VORNHAUL_FIELD(levelRewards);
  VORNHAUL_FIELD(avgFps);
  VORNHAUL_FIELD(extraLevelPartsCountForCatch);
  VORNHAUL_FIELD(extraLevelPartsPos);
  VORNHAUL_FIELD(extraLevelPartObj);
  VORNHAUL_FIELD(activeOnlyForExtraLevel);
  VORNHAUL_FIELD(activeNonExtraLevel);
  VORNHAUL_FIELD(ADSButtonX2);
  VORNHAUL_FIELD(finishPanel);
  VORNHAUL_FIELD(finishPos);
  VORNHAUL_FIELD(endGameText);
  VORNHAUL_FIELD(extraLevelTimer);
  VORNHAUL_FIELD(extraLevelPartsCount);
  VORNHAUL_FIELD(distanceRealTime);
  VORNHAUL_FIELD(extraLevelTime);
  VORNHAUL_FIELD(timer);
  VORNHAUL_FIELD(distance);
  VORNHAUL_FIELD(killZombies);
  VORNHAUL_FIELD(record);
  VORNHAUL_FIELD(airTime);
  VORNHAUL_FIELD(totalMoney);
  VORNHAUL_FIELD(totalParts);
  VORNHAUL_FIELD(oldPos);
  VORNHAUL_FIELD(finish);
  VORNHAUL_FIELD(finishDelay);
  VORNHAUL_METHOD(Garage);
  VORNHAUL_METHOD(GarageADS);
  VORNHAUL_METHOD(Aga);
  VORNHAUL_METHOD(AddParts);
}

namespace {

constexpr float kLinePause = 0.05f;
// The progress bar climbs in this many equal parts, one per fixed step, so its filling takes
// equally long for a short run and a long one.
constexpr int kRecordSteps = 50;
constexpr int kFpsSamples = 100;

RunResults::Rates RatesOf(const LevelRewards* rewards) {
  if (rewards == nullptr) return {};
  return {rewards->time, rewards->distance, rewards->zombie, rewards->airTime};
}

}  // namespace

// These are lookup keys for the translation table, including the Russian ones, so rewording one
// here breaks its translation. The return after the switch covers a value outside the enum.
const char* GameManager::HeadlineTerm(GameEndState state) {
  switch (state) {
    case GameEndState::Finish: return "finish";
    case GameEndState::FuelLow: return "ЗАКОНЧИЛОСЬ ТОПЛИВО";
    case GameEndState::Dead: return "destroyed";
    case GameEndState::TimeEnd: return "Время вышло";
    case GameEndState::Drowned: return "Drowned";
  }
  return "finish";
}

// Without a Localization instance the bare term is shown in capitals.
std::string GameManager::Headline(GameEndState state) {
  const engine::Localization* texts = engine::Localization::Get();
  const char* term = HeadlineTerm(state);
  return engine::Localization::ToUpper(texts != nullptr ? texts->Translate(term) : std::string(term));
}

// Looked up afresh by each caller, since the spawner can hold another car later, or none.
engine::GameObject* GameManager::Car() const {
  const PlayerSpawner* spawner = playerSpawner.get();
  return spawner != nullptr ? spawner->curCar.get() : nullptr;
}

// A straight line, not the length of the road, so a winding stretch can leave it unchanged or even
// raise it. Without a finish object it is 0.
float GameManager::DistanceToFinish(const glm::vec3& from) const {
  const engine::GameObject* end = finishPos.get();
  return end != nullptr ? glm::distance(end->transform().position(), from) : 0.0f;
}

// Gives null when the panel, the child or its Text is absent; callers then skip that line, so a
// panel may lack some of them.
engine::Text* GameManager::PanelText(const char* name) const {
  engine::GameObject* panel = finishPanel.get();
  engine::Transform* child = panel != nullptr ? panel->transform().Find(name) : nullptr;
  return child != nullptr ? child->gameObject().GetComponent<engine::Text>() : nullptr;
}

engine::Slider* GameManager::PanelSlider(const char* name) const {
  engine::GameObject* panel = finishPanel.get();
  engine::Transform* child = panel != nullptr ? panel->transform().Find(name) : nullptr;
  return child != nullptr ? child->gameObject().GetComponent<engine::Slider>() : nullptr;
}

// The panel's way out stays shut until the run's money is known: leaving earlier would credit
// nothing for the run and let the advertisement pay out the previous run's total.
void GameManager::SetPanelButtons(bool pressable) {
  if (engine::GameObject* panel = finishPanel.get())
    if (engine::Transform* garage = panel->transform().Find("Garage"))
      if (auto* button = garage->gameObject().GetComponent<engine::Button>()) button->SetInteractable(pressable);
  SetX2Button(pressable);
}

// The ×2 is offered while a rewarded advertisement is there to pay it; one that loads while the
// panel is up makes it pressable then.
void GameManager::SetX2Button(bool moneyCounted) {
  engine::GameObject* x2 = ADSButtonX2.get();
  auto* button = x2 != nullptr ? x2->GetComponent<engine::Button>() : nullptr;
  if (button == nullptr) return;
  const bool pressable = moneyCounted && !leaving_ && ADS::RewardedLoaded();
  // Update comes here every frame once the run has ended, so the button is touched just when its
  // state really changes.
  if (button->interactable() != pressable) button->SetInteractable(pressable);
}

void GameManager::StartGame() {
  if (engine::GameObject* x2 = ADSButtonX2.get())
    if (auto* button = x2->GetComponent<engine::Button>()) button->onClick.AddListener([this] { GarageADS(); });
  // These lookups come before anything that needs the car: Car() goes through playerSpawner, and
  // both the extra-level setup and the distance bar below use it.
  playerSpawner = GetComponent<PlayerSpawner>();
  levelRewards = GetComponent<LevelRewards>();
  // Statics outlive the scene, so without this reset the previous run's kills would be counted and
  // paid again in this one.
  StaticScript::killedZombies = 0;
  StaticScript::combatTally = CombatTally();
  SetPanelButtons(false);
  // The first tick is a second away, so ExtraLevelActivate below still sets the countdown before
  // it is first lowered.
  timerRoutine_ = StartRoutine(TimerRoutine());
  ExtraLevelActivate();
  // The first run teaches the controls; once that was shown, later runs carry the next hint.
  if (Tutorial* tutorial = StaticScript::tutorial.get())
    tutorial->SelectTutorial(engine::PlayerPrefs::HasKey(SaveKeys::kTutorial4) ? "Tutorial-7" : "Tutorial-4");
  if (engine::Slider* bar = distanceRealTime.get()) {
    // The bar's maximum is the distance left at the start, and Update subtracts what is left now:
    // 500 m at the start and 320 m to go show as 180. The car must therefore still stand at its
    // start here.
    if (engine::GameObject* car = Car()) bar->maxValue = DistanceToFinish(car->transform().position());
  }
  frameRateRoutine_ = StartRoutine(FrameRateRoutine());
}

// Switches the scene between its two forms. An ordinary level keeps the distance bar and counts
// time up; an extra level hides the bar, loads the countdown and scatters the pickups.
void GameManager::ExtraLevelActivate() {
  const bool extra = StaticScript::extraLevel;
  if (engine::Slider* bar = distanceRealTime.get()) bar->gameObject().SetActive(!extra);
  if (extra) {
    if (Tutorial* tutorial = StaticScript::tutorial.get()) tutorial->SelectTutorial("Tutorial-10");
    timer = extraLevelTime;
    // An extra level is about the parts, not the fuel gauge: the tank never runs dry in time.
    if (engine::GameObject* car = Car())
      if (auto* stats = car->GetComponent<CarsStats>()) stats->fuel = kExtraLevelFuel;
    PlacePickups();
    // The countdown's first tick is a second away; until then it reads the time the run has.
    if (engine::Text* text = extraLevelTimer.get()) {
      text->text = std::to_string(timer);
      text->gameObject().SetActive(true);
    }
    if (engine::Text* text = extraLevelPartsCount.get()) {
      text->text = std::to_string(totalParts);
      text->gameObject().SetActive(true);
    }
  }
  if (engine::GameObject* only = activeOnlyForExtraLevel.get()) only->SetActive(extra);
  if (engine::GameObject* normal = activeNonExtraLevel.get()) normal->SetActive(!extra);
}

// Puts the pickups on randomly drawn places, at most one to a place. The list is rebuilt from the
// children of extraLevelPartsPos on each call, so a shortened list from before does no harm.
void GameManager::PlacePickups() {
  tempPartsPosList.clear();
  if (engine::GameObject* places = extraLevelPartsPos.get())
    for (engine::Transform* child : places->transform().children()) tempPartsPosList.emplace_back(&child->gameObject());
  const engine::GameObject* pickup = extraLevelPartObj.get();
  if (pickup == nullptr || extraLevelPartsCountForCatch <= 0) return;
  // More pickups than places would draw from an empty list: the level gets one per place, and
  // the level's maker hears of it (the scene tool refuses such a level too).
  const int count = std::min<int>(extraLevelPartsCountForCatch, int(tempPartsPosList.size()));
  if (count < extraLevelPartsCountForCatch)
    engine::Log::Warn("GameManager: {} part pickups asked for and {} places to put them; placing {}",
                      extraLevelPartsCountForCatch, tempPartsPosList.size(), count);
  for (int n = 0; n < count; ++n) {
    const int index = engine::Random::Get()->Range(0, int(tempPartsPosList.size()));
    const engine::GameObject* place = tempPartsPosList[std::size_t(index)].get();
    const glm::vec3 at = place != nullptr ? place->transform().position() : glm::vec3(0.0f);
    engine::GameObject* copy = Instantiate(*pickup, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The pickup is told which car its part belongs to and given this manager to report to.
    if (auto* catcher = copy->GetComponent<PartCatcher>()) catcher->SetCarForCatch(StaticScript::extraLevelCarName, this);
    // Removing the drawn place keeps two pickups from sharing it and shrinks the next draw: three
    // pickups on five places are drawn from 5, then 4, then 3.
    tempPartsPosList.erase(tempPartsPosList.begin() + index);
  }
}

// Keeps two counts: totalParts for this run's display, and the saved count of the extra level's
// car, which grows across runs.
void GameManager::AddParts() {
  ++totalParts;
  if (engine::Text* text = extraLevelPartsCount.get()) text->text = std::to_string(totalParts);
  // Saved at once, not with the run's end: a run that ends in the river keeps what it picked up.
  const std::string key = SaveKeys::CarKey(StaticScript::extraLevelCarName, SaveKeys::kParts);
  engine::PlayerPrefs::SetInt(key, engine::PlayerPrefs::GetInt(key, 0) + 1);
}

void GameManager::Update() {
  engine::Slider* bar = distanceRealTime.get();
  engine::GameObject* car = Car();
  // Set without notifying, so this per-frame update does not fire the slider's change listeners.
  if (bar != nullptr && car != nullptr) bar->SetValueWithoutNotify(bar->maxValue - DistanceToFinish(car->transform().position()));
  // An advertisement may finish loading, or stop being available, while the results are up, so the
  // button is checked again each frame.
  if (finish) SetX2Button(moneyReady_);
}

engine::Routine GameManager::TimerRoutine() {
  // Ticks fall on whole seconds after the start, so a frame's lateness never adds up: a 60 s
  // countdown ends 60 s after the start, not a second or two later.
  const double start = engine::Time::time();
  for (int tick = 1;; ++tick) {
    engine::GameObject* car = Car();
    // Distance is the sum of straight pieces between positions a second apart, so a swerve within
    // one second counts for less than the road driven.
    if (car != nullptr) oldPos = car->transform().position();
    // Waits until a fixed moment rather than for a full second: with a start at 10.0 and the clock
    // at 12.04, tick 3 waits 0.96 s.
    co_await engine::WaitSeconds(static_cast<float>(start + tick - engine::Time::time()));
    // The car may have been replaced or removed during the wait, so the pointer from before it
    // must not be used.
    car = Car();
    if (car != nullptr) distance += glm::distance(oldPos, car->transform().position());
    if (!StaticScript::extraLevel) {
      ++timer;
    } else {
      --timer;
      if (engine::Text* text = extraLevelTimer.get()) text->text = std::to_string(timer);
      if (timer == 0) {
        // Finish stops this very routine, so nothing may follow it but the return.
        Finish(GameEndState::TimeEnd);
        co_return;
      }
    }
  }
}

engine::Routine GameManager::FrameRateRoutine() {
  std::array<int, kFpsSamples> samples{};
  int sum = 0;
  for (int index = 0; index < kFpsSamples; ++index) {
    co_await engine::WaitSeconds(1.0f);
    // A frame of no measurable length counts as a full-speed one rather than a division by 0.
    const float frame = engine::Time::unscaledDeltaTime();
    // Cut to a whole number and capped at 60: a frame of 0.03 s gives 33, one of 0.01 s gives 60.
    // One frame is looked at per second, so brief stutters between samples go unseen.
    const int sample = frame > 0.0f && 1.0f / frame < 60.0f ? static_cast<int>(1.0f / frame) : 60;
    samples[std::size_t(index)] = sample;
    sum += sample;
    if (index >= 1) avgFps = static_cast<float>(sum / index);
  }
}

// Safe to call repeatedly in the sense that the first end wins: a car that crosses the line and
// then falls into the water stays finished. A later call merely sets the buttons again to match
// moneyReady_.
void GameManager::Finish(GameEndState gameEndState) {
  SetPanelButtons(moneyReady_);
  if (finish) return;
  // Stopping the timer freezes timer and distance at their last whole tick, and these are the
  // figures the results pay for.
  StopRoutine(timerRoutine_);
  StopRoutine(frameRateRoutine_);
  finish = true;
  endState_ = gameEndState;
  if (gameEndState == GameEndState::Finish) {
    finishDelay = 0;
  } else {
    // Shown over the level during the three seconds before the panel opens. A finished run skips
    // both the headline and the wait.
    if (engine::Text* text = endGameText.get()) text->text = Headline(gameEndState);
    finishDelay = 3;
  }
  StartRoutine(EndGame(gameEndState));
}

// Every wait may outlast what the routine was looking at (the car, the panel's widgets, the
// spawner, the rates), so each step looks its targets up again; only values cross a wait.
engine::Routine GameManager::EndGame(GameEndState gameEndState) {
  co_await engine::WaitSeconds(static_cast<float>(finishDelay));
  // The scene's name is part of the keys under which this run's completion and records are saved,
  // so one value is taken here and used to the end.
  const std::string scene = engine::SceneManager::Get()->activeSceneName();
  OpenResults(gameEndState, scene);
  co_await engine::WaitSeconds(0.3f);

  // The order matters: TakeFigures sets the remaining distance and the bar's maximum that
  // SettleProgress subtracts, and turns a countdown into the elapsed time that the money is
  // counted from.
  TakeFigures();
  const float progress = SettleProgress(scene);
  const RunResults::Money money =
      RunResults::Count({timer, distance, killZombies, airTime}, RatesOf(levelRewards.get()));
  totalMoney = money.total;
  // Set before the buttons open, because the advertisement pays out from this value and not from
  // totalMoney.
  StaticScript::lastClaimedMoney = totalMoney;
  moneyReady_ = true;
  SetPanelButtons(true);
  LogAttempt(scene);

  // The MaxRecord bar climbs by this run's own progress: 400 m make 50 steps of 8.
  const float recordStep = progress / float(kRecordSteps);
  if (!StaticScript::extraLevel) {
    for (int step = 0; step < kRecordSteps; ++step) {
      co_await engine::WaitFixedStep{};
      if (engine::Slider* bar = PanelSlider("MaxRecord")) bar->SetValueWithoutNotify(bar->value() + recordStep);
    }
  }
  co_await engine::WaitSeconds(kLinePause);

  // The four reward lines show undoubled amounts; only the total shows what the garage credits.
  const std::pair<const char*, std::string> lines[] = {
      {"TimeResult", std::to_string(timer) + " Сек"},
      {"DistanceResult", std::to_string(RunResults::Truncate(distance)) + " М"},
      {"KillZombiesResult", std::to_string(killZombies) + " Убито"},
      {"AirTimeResult", RunResults::FloatText(airTime) + " Сек"},
      {"TimeReward", "$" + std::to_string(money.time)},
      {"DistanceReward", "$" + std::to_string(money.distance)},
      {"KillZombiesReward", "$" + std::to_string(money.zombie)},
      {"AirTimeReward", "$" + std::to_string(money.airTime)},
      {"TotalRewardMoney", "$" + std::to_string(StaticScript::Credited(totalMoney))},
  };
  for (const auto& [name, value] : lines) {
    // Looked up by name after each pause, as the panel may have gone meanwhile. A missing widget
    // loses its line but not its pause.
    if (engine::Text* text = PanelText(name)) text->text = value;
    co_await engine::WaitSeconds(kLinePause);
  }

  // Each record is read and settled at its own line, so a run left early keeps the ones before.
  const std::string timeKey = SaveKeys::LevelKey(SaveKeys::kTime, scene);
  // The time is a whole number but its record is read as a float, so it is cast to pick the
  // overload that saves a float.
  SettleRecord(timeKey, "TimeResultAdd", RunResults::TimeRecord(engine::PlayerPrefs::GetFloat(timeKey), timer),
               float(timer));
  co_await engine::WaitSeconds(kLinePause);
  const std::string distanceKey = SaveKeys::LevelKey(SaveKeys::kDistance, scene);
  SettleRecord(distanceKey, "DistanceResultAdd",
               RunResults::DistanceRecord(engine::PlayerPrefs::GetFloat(distanceKey), distance), distance);
  co_await engine::WaitSeconds(kLinePause);
  const std::string killsKey = SaveKeys::LevelKey(SaveKeys::kKillZombies, scene);
  SettleRecord(killsKey, "KillZombiesResultAdd",
               RunResults::KillsRecord(engine::PlayerPrefs::GetInt(killsKey), killZombies), killZombies);
  co_await engine::WaitSeconds(kLinePause);
  const std::string airKey = SaveKeys::LevelKey(SaveKeys::kAirTime, scene);
  SettleRecord(airKey, "AirTimeResultAdd", RunResults::AirTimeRecord(engine::PlayerPrefs::GetFloat(airKey), airTime),
               airTime);
  resultsComplete_ = true;
}

// Shows the headline on the panel, clears the one over the level and slides the panel in. The
// run's figures are not known yet, so the panel opens with its buttons still shut.
void GameManager::OpenResults(GameEndState gameEndState, const std::string& scene) {
  if (engine::Text* headline = PanelText("FinishText")) headline->text = Headline(gameEndState);
  if (gameEndState == GameEndState::Finish) {
    // Completion is saved as soon as the panel opens, so leaving before the records are settled
    // does not lose it. The other end states never mark a level completed.
    const std::string completed = SaveKeys::FinishedLevelKey(scene);
    engine::PlayerPrefs::SetInt(completed, 1);
    recordsWritten_.push_back(completed);
    if (sdk::Analytics* analytics = sdk::Analytics::Get())
      analytics->LogEvent(sdk::Analytics::kEventLevelEnd, {sdk::Analytics::kParameterLevelName, scene});
  }
  if (engine::Text* text = endGameText.get()) text->text.clear();
  if (engine::GameObject* car = Car())
    if (auto* body = car->GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
  if (engine::GameObject* panel = finishPanel.get())
    if (auto* slide = panel->GetComponent<AnimatorControllerForUi>()) slide->OpenClosed(true);
}

// The straight distance from the spawn point to the finish, measured from the world's origin when
// there is no spawn point.
float GameManager::LevelLength() const {
  const PlayerSpawner* spawner = playerSpawner.get();
  const glm::vec3 spawnAt =
      spawner != nullptr && spawner->spawnPos ? spawner->spawnPos->transform().position() : glm::vec3(0.0f);
  return DistanceToFinish(spawnAt);
}

// Must run once per run: on an extra level a second call would turn the elapsed time back into the
// time left.
void GameManager::TakeFigures() {
  engine::GameObject* car = Car();
  if (car != nullptr)
    if (auto* control = car->GetComponent<CarControll>()) airTime = RunResults::RoundAirTime(control->airTime);
  killZombies = StaticScript::killedZombies;
  engine::Slider* maxRecord = PanelSlider("MaxRecord");
  if (StaticScript::extraLevel) {
    // The countdown holds the time left, while results and rewards need the time used: 60 at the
    // start and 18 left give 42.
    timer = extraLevelTime - timer;
    if (maxRecord != nullptr) maxRecord->gameObject().SetActive(false);
    if (engine::Slider* curRecord = PanelSlider("CurRecord")) curRecord->gameObject().SetActive(false);
    if (engine::Text* parts = PanelText("PartsCount")) parts->gameObject().SetActive(true);
  } else {
    // This holds the distance still to go, not the distance made. Without a car it is the whole
    // level, which comes out as no progress.
    record = car != nullptr ? DistanceToFinish(car->transform().position()) : LevelLength();
    if (maxRecord != nullptr) maxRecord->maxValue = LevelLength();
  }
  if (engine::Text* parts = PanelText("PartsCount")) parts->text = std::to_string(totalParts);
}

// Returns this run's own progress for the climbing bar, while CurRecord shows the value
// ProgressRecord chose. A 500 m level with 120 m to go gives 380.
float GameManager::SettleProgress(const std::string& scene) {
  const float levelLength = LevelLength();
  const engine::Slider* maxRecord = PanelSlider("MaxRecord");
  const float progress = (maxRecord != nullptr ? maxRecord->maxValue : levelLength) - record;
  const std::string key = SaveKeys::LevelKey(SaveKeys::kMaxRecord, scene);
  // An empty optional tells a level with no record yet from one whose stored record is 0.
  const std::optional<float> stored =
      engine::PlayerPrefs::HasKey(key) ? std::optional<float>(engine::PlayerPrefs::GetFloat(key)) : std::nullopt;
  const RunResults::Progress best = RunResults::ProgressRecord(StaticScript::extraLevel, stored, progress);
  if (engine::Slider* curRecord = PanelSlider("CurRecord")) {
    curRecord->maxValue = levelLength;
    curRecord->SetValueWithoutNotify(best.shown);
  }
  if (best.store) {
    engine::PlayerPrefs::SetFloat(key, progress);
    recordsWritten_.push_back(key);
  }
  return progress;
}

// Called after the figures and the money are settled, so it sends the results' values. The money
// is the total before Credited is applied, and avgFps keeps its starting value if the run ended
// before the second sample.
void GameManager::LogAttempt(const std::string& scene) const {
  sdk::Analytics* analytics = sdk::Analytics::Get();
  if (analytics == nullptr) return;
  const engine::GameObject* car = Car();
  const std::string carName = car != nullptr ? SaveKeys::CarName(car->name()) : std::string();
  analytics->LogEvent("AttemptLevel", {{sdk::Analytics::kParameterLevelName, scene},
                                       {"CarName", carName},
                                       {"Timer", timer},
                                       {"Distance", RunResults::Truncate(distance)},
                                       {"KillZombies", killZombies},
                                       {"AirTime", double(airTime)},
                                       {"TotalMoney", totalMoney},
                                       {"ExtraLevel", StaticScript::extraLevel ? "True" : "False"},
                                       {"ExtraLevelParts", totalParts},
                                       {"avgFps", double(avgFps)}});
}

// A record beaten shows by how much; the run's figure is stored when the record says so.
void GameManager::ShowGain(const char* line, const RunResults::Record& record) const {
  engine::Text* text = PanelText(line);
  if (text == nullptr) return;
  // Hides the line again when there is no gain. Storing and beating are separate answers, so a
  // figure can be saved without a gain being shown.
  text->gameObject().SetActive(record.beaten);
  if (record.beaten) text->text = record.gain;
}

void GameManager::SettleRecord(const std::string& key, const char* line, const RunResults::Record& record,
                               float value) {
  if (record.store) {
    engine::PlayerPrefs::SetFloat(key, value);
    recordsWritten_.push_back(key);
  }
  ShowGain(line, record);
}

// The kills record is read with GetInt, so it has to be written with SetInt; the argument's type
// picks this overload, and passing a float would change how the key is stored.
void GameManager::SettleRecord(const std::string& key, const char* line, const RunResults::Record& record, int value) {
  if (record.store) {
    engine::PlayerPrefs::SetInt(key, value);
    recordsWritten_.push_back(key);
  }
  ShowGain(line, record);
}

void GameManager::Garage() {
  if (!moneyReady_) {
    engine::Log::Info("results: the run's money is not counted yet; the garage waits");
    return;
  }
  // A second press before the scene changes must not pay twice.
  if (leaving_) return;
  leaving_ = true;
  // AddMoney gets the plain total; the Credited figure is the one shown on the panel and kept
  // below.
  StaticScript::AddMoney(totalMoney);
  // Held to the largest int before the cast: a credited 3,000,000,000 is kept as 2,147,483,647
  // instead of wrapping.
  creditedMoney_ = static_cast<int>(std::min<std::int64_t>(StaticScript::Credited(totalMoney), 2147483647));
  engine::SceneManager::Get()->LoadScene("Garage");
}

void GameManager::GarageADS() {
  // Before the money is counted the advert would pay out the previous run's total; once the panel
  // is being left, a second way out must not pay again.
  if (!moneyReady_ || leaving_ || !ADS::RewardedLoaded()) return;
  // From here Garage returns early as well, so the run cannot be paid both by the button and by
  // the advertisement. Both flags are set before Show, so handlers find them in place.
  leaving_ = true;
  StaticScript::lastGameADSActivete = true;
  SetX2Button(false);
  // The advertising controller's handlers pay the run out and go back to the garage.
  StaticScript::ADS->rewardedADS->Show();
}

// Ends the run as a destroyed car does, with the headline and the three-second wait; it has no
// effect on the result once another end was reported.
void GameManager::Aga() { Finish(GameEndState::Dead); }

}  // namespace game
