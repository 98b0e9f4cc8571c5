#include "game/level/game_manager.h"

#include <glm/geometric.hpp>

#include <array>
#include <charconv>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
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
#include "game/level/player_spawner.h"
#include "game/state/save_keys.h"
#include "game/state/static_script.h"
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
constexpr int kRecordSteps = 50;
constexpr int kFpsSamples = 100;

std::string FloatText(float value) {
  // The shortest text that reads back to the same float: 2.2, 45, 0.35.
  std::array<char, 32> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return error == std::errc() ? std::string(buffer.data(), end) : std::string("0");
}

int Truncate(float value) {
  // Toward zero, and a figure too large for an int (a broken rate) stays within it.
  if (!(std::abs(value) < 2.0e9f)) return value > 0.0f ? 2000000000 : (value < 0.0f ? -2000000000 : 0);
  return static_cast<int>(value);
}

}  // namespace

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

std::string GameManager::Headline(GameEndState state) {
  const engine::Localization* texts = engine::Localization::Get();
  const char* term = HeadlineTerm(state);
  return engine::Localization::ToUpper(texts != nullptr ? texts->Translate(term) : std::string(term));
}

float GameManager::RoundAirTime(float seconds) {
  // To one decimal, an exact half to the even digit (2.25 -> 2.2, 2.75 -> 2.8).
  return static_cast<float>(std::nearbyint(double(seconds) * 10.0) / 10.0);
}

engine::GameObject* GameManager::Car() const {
  const PlayerSpawner* spawner = playerSpawner.get();
  return spawner != nullptr ? spawner->curCar.get() : nullptr;
}

float GameManager::DistanceToFinish(const glm::vec3& from) const {
  const engine::GameObject* end = finishPos.get();
  return end != nullptr ? glm::distance(end->transform().position(), from) : 0.0f;
}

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
  if (engine::GameObject* x2 = ADSButtonX2.get()) {
    // The ×2 pays out through the rewarded advertisement, which is not in the game yet.
    if (auto* button = x2->GetComponent<engine::Button>()) button->SetInteractable(false);
  }
}

void GameManager::StartGame() {
  if (engine::GameObject* x2 = ADSButtonX2.get())
    if (auto* button = x2->GetComponent<engine::Button>()) button->onClick.AddListener([this] { GarageADS(); });
  playerSpawner = GetComponent<PlayerSpawner>();
  levelRewards = GetComponent<LevelRewards>();
  StaticScript::killedZombies = 0;
  SetPanelButtons(false);
  timerRoutine_ = StartRoutine(TimerRoutine());
  ExtraLevelActivate();
  // The level's tutorial hint ("Tutorial-4", then "Tutorial-7") comes with the tutorial.
  if (engine::Slider* bar = distanceRealTime.get()) {
    if (engine::GameObject* car = Car()) bar->maxValue = DistanceToFinish(car->transform().position());
  }
  frameRateRoutine_ = StartRoutine(FrameRateRoutine());
}

void GameManager::ExtraLevelActivate() {
  // The part pickups and the countdown of an extra level come with the extra levels; here each
  // kind of level shows its own part of the display.
  const bool extra = StaticScript::extraLevel;
  if (engine::GameObject* only = activeOnlyForExtraLevel.get()) only->SetActive(extra);
  if (engine::GameObject* normal = activeNonExtraLevel.get()) normal->SetActive(!extra);
  if (extra) timer = extraLevelTime;
}

void GameManager::AddParts() {
  ++totalParts;
  if (engine::Text* text = extraLevelPartsCount.get()) text->text = std::to_string(totalParts);
}

void GameManager::Update() {
  engine::Slider* bar = distanceRealTime.get();
  engine::GameObject* car = Car();
  if (bar != nullptr && car != nullptr) bar->SetValueWithoutNotify(bar->maxValue - DistanceToFinish(car->transform().position()));
}

engine::Routine GameManager::TimerRoutine() {
  // Ticks fall on whole seconds after the start, so a frame's lateness never adds up: a 60 s
  // countdown ends 60 s after the start, not a second or two later.
  const double start = engine::Time::time();
  for (int tick = 1;; ++tick) {
    engine::GameObject* car = Car();
    if (car != nullptr) oldPos = car->transform().position();
    co_await engine::WaitSeconds(static_cast<float>(start + tick - engine::Time::time()));
    car = Car();
    if (car != nullptr) distance += glm::distance(oldPos, car->transform().position());
    if (!StaticScript::extraLevel) {
      ++timer;
    } else {
      --timer;
      if (engine::Text* text = extraLevelTimer.get()) text->text = std::to_string(timer);
      if (timer == 0) {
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
    const int sample = frame > 0.0f && 1.0f / frame < 60.0f ? static_cast<int>(1.0f / frame) : 60;
    samples[std::size_t(index)] = sample;
    sum += sample;
    if (index >= 1) avgFps = static_cast<float>(sum / index);
  }
}

void GameManager::Finish(GameEndState gameEndState) {
  SetPanelButtons(moneyReady_);
  if (finish) return;
  StopRoutine(timerRoutine_);
  StopRoutine(frameRateRoutine_);
  finish = true;
  endState_ = gameEndState;
  if (gameEndState == GameEndState::Finish) {
    finishDelay = 0;
  } else {
    if (engine::Text* text = endGameText.get()) text->text = Headline(gameEndState);
    finishDelay = 3;
  }
  StartRoutine(EndGame(gameEndState));
}

engine::Routine GameManager::EndGame(GameEndState gameEndState) {
  co_await engine::WaitSeconds(static_cast<float>(finishDelay));
  const std::string scene = engine::SceneManager::Get()->activeSceneName();
  engine::GameObject* car = Car();
  const PlayerSpawner* spawner = playerSpawner.get();
  const LevelRewards* rates = levelRewards.get();

  if (engine::Text* headline = PanelText("FinishText")) headline->text = Headline(gameEndState);
  if (gameEndState == GameEndState::Finish) {
    const std::string completed = SaveKeys::FinishedLevelKey(scene);
    engine::PlayerPrefs::SetInt(completed, 1);
    recordsWritten_.push_back(completed);
    if (sdk::Analytics* analytics = sdk::Analytics::Get())
      analytics->LogEvent(sdk::Analytics::kEventLevelEnd, {sdk::Analytics::kParameterLevelName, scene});
  }
  if (engine::Text* text = endGameText.get()) text->text.clear();
  if (car != nullptr)
    if (auto* body = car->GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
  if (engine::GameObject* panel = finishPanel.get())
    if (auto* slide = panel->GetComponent<AnimatorControllerForUi>()) slide->OpenClosed(true);
  co_await engine::WaitSeconds(0.3f);

  car = Car();
  if (car != nullptr)
    if (auto* control = car->GetComponent<CarControll>()) airTime = RoundAirTime(control->airTime);
  killZombies = StaticScript::killedZombies;
  engine::Slider* maxRecord = PanelSlider("MaxRecord");
  engine::Slider* curRecord = PanelSlider("CurRecord");
  const glm::vec3 spawnAt =
      spawner != nullptr && spawner->spawnPos ? spawner->spawnPos->transform().position() : glm::vec3(0.0f);
  const float levelLength = DistanceToFinish(spawnAt);
  if (StaticScript::extraLevel) {
    timer = extraLevelTime - timer;
    if (maxRecord != nullptr) maxRecord->gameObject().SetActive(false);
    if (curRecord != nullptr) curRecord->gameObject().SetActive(false);
    if (engine::Text* parts = PanelText("PartsCount")) parts->gameObject().SetActive(true);
  } else {
    record = car != nullptr ? DistanceToFinish(car->transform().position()) : levelLength;
    if (maxRecord != nullptr) maxRecord->maxValue = levelLength;
  }
  if (engine::Text* parts = PanelText("PartsCount")) parts->text = std::to_string(totalParts);
  const std::string maxRecordKey = SaveKeys::LevelKey(SaveKeys::kMaxRecord, scene);
  const float stored = engine::PlayerPrefs::GetFloat(maxRecordKey);
  const float progress = (maxRecord != nullptr ? maxRecord->maxValue : levelLength) - record;
  if (curRecord != nullptr) {
    curRecord->maxValue = levelLength;
    curRecord->SetValueWithoutNotify(engine::PlayerPrefs::HasKey(maxRecordKey) ? stored : progress);
  }
  // An extra run measures nothing toward the finish, so it leaves the best progress alone.
  if (!StaticScript::extraLevel && stored < progress) {
    engine::PlayerPrefs::SetFloat(maxRecordKey, progress);
    recordsWritten_.push_back(maxRecordKey);
  }
  const float rateTime = rates != nullptr ? rates->time : 0.0f;
  const float rateDistance = rates != nullptr ? rates->distance : 0.0f;
  const float rateZombie = rates != nullptr ? rates->zombie : 0.0f;
  const float rateAir = rates != nullptr ? rates->airTime : 0.0f;
  totalMoney = Truncate(float(timer) * rateTime + distance * rateDistance + float(killZombies) * rateZombie + airTime * rateAir);
  StaticScript::lastClaimedMoney = totalMoney;
  moneyReady_ = true;
  SetPanelButtons(true);

  if (sdk::Analytics* analytics = sdk::Analytics::Get()) {
    const std::string carName = car != nullptr ? SaveKeys::CarName(car->name()) : std::string();
    analytics->LogEvent("AttemptLevel", {{sdk::Analytics::kParameterLevelName, scene},
                                         {"CarName", carName},
                                         {"Timer", timer},
                                         {"Distance", Truncate(distance)},
                                         {"KillZombies", killZombies},
                                         {"AirTime", double(airTime)},
                                         {"TotalMoney", totalMoney},
                                         {"ExtraLevel", StaticScript::extraLevel ? "True" : "False"},
                                         {"ExtraLevelParts", totalParts},
                                         {"avgFps", double(avgFps)}});
  }

  const float recordStep = progress / float(kRecordSteps);
  if (!StaticScript::extraLevel) {
    for (int step = 0; step < kRecordSteps; ++step) {
      co_await engine::WaitFixedStep{};
      if (maxRecord != nullptr) maxRecord->SetValueWithoutNotify(maxRecord->value() + recordStep);
    }
  }
  co_await engine::WaitSeconds(kLinePause);

  auto line = [this](const char* name, const std::string& value) {
    if (engine::Text* text = PanelText(name)) text->text = value;
  };
  line("TimeResult", std::to_string(timer) + " Сек");
  co_await engine::WaitSeconds(kLinePause);
  line("DistanceResult", std::to_string(Truncate(distance)) + " М");
  co_await engine::WaitSeconds(kLinePause);
  line("KillZombiesResult", std::to_string(killZombies) + " Убито");
  co_await engine::WaitSeconds(kLinePause);
  line("AirTimeResult", FloatText(airTime) + " Сек");
  co_await engine::WaitSeconds(kLinePause);
  line("TimeReward", "$" + std::to_string(Truncate(rateTime * float(timer))));
  co_await engine::WaitSeconds(kLinePause);
  line("DistanceReward", "$" + std::to_string(Truncate(distance * rateDistance)));
  co_await engine::WaitSeconds(kLinePause);
  line("KillZombiesReward", "$" + std::to_string(Truncate(rateZombie * float(killZombies))));
  co_await engine::WaitSeconds(kLinePause);
  line("AirTimeReward", "$" + std::to_string(Truncate(airTime * rateAir)));
  co_await engine::WaitSeconds(kLinePause);
  line("TotalRewardMoney", "$" + std::to_string(std::int64_t(totalMoney) * 2));
  co_await engine::WaitSeconds(kLinePause);

  // A record beaten shows by how much and is stored; a first run stores what it did.
  auto show = [this](const char* name, bool shown, const std::string& value) {
    engine::Text* text = PanelText(name);
    if (text == nullptr) return;
    text->gameObject().SetActive(shown);
    if (shown) text->text = value;
  };
  auto store = [this](const std::string& key, float value) {
    engine::PlayerPrefs::SetFloat(key, value);
    recordsWritten_.push_back(key);
  };
  {
    const std::string key = SaveKeys::LevelKey(SaveKeys::kTime, scene);
    const float best = engine::PlayerPrefs::GetFloat(key);
    const bool beaten = best < float(timer);
    if (beaten) store(key, float(timer));
    else if (best == 0.0f) store(key, float(timer));
    show("TimeResultAdd", beaten, "+" + FloatText(float(timer) - best));
  }
  co_await engine::WaitSeconds(kLinePause);
  {
    const std::string key = SaveKeys::LevelKey(SaveKeys::kDistance, scene);
    const float best = engine::PlayerPrefs::GetFloat(key);
    const bool beaten = Truncate(best) < Truncate(distance);
    if (beaten || best == 0.0f) store(key, distance);
    show("DistanceResultAdd", beaten, "+" + std::to_string(Truncate(distance) - Truncate(best)));
  }
  co_await engine::WaitSeconds(kLinePause);
  {
    const std::string key = SaveKeys::LevelKey(SaveKeys::kKillZombies, scene);
    const int best = engine::PlayerPrefs::GetInt(key);
    const bool beaten = best < killZombies;
    if (beaten || best == 0) {
      engine::PlayerPrefs::SetInt(key, killZombies);
      recordsWritten_.push_back(key);
    }
    show("KillZombiesResultAdd", beaten, "+" + std::to_string(killZombies - best));
  }
  co_await engine::WaitSeconds(kLinePause);
  {
    const std::string key = SaveKeys::LevelKey(SaveKeys::kAirTime, scene);
    const float best = engine::PlayerPrefs::GetFloat(key);
    const bool beaten = best < airTime;
    if (beaten || best == 0.0f) store(key, airTime);
    show("AirTimeResultAdd", beaten, "+" + FloatText(airTime - best));
  }
  resultsComplete_ = true;
}

void GameManager::Garage() {
  if (!moneyReady_) {
    engine::Log::Info("results: the run's money is not counted yet; the garage waits");
    return;
  }
  // A second press before the scene changes must not pay twice.
  if (leaving_) return;
  leaving_ = true;
  StaticScript::AddMoney(totalMoney);
  creditedMoney_ = static_cast<int>(std::min<std::int64_t>(std::int64_t(totalMoney) * 2, 2147483647));
  engine::SceneManager::Get()->LoadScene("Garage");
}

void GameManager::GarageADS() {
  // The rewarded advertisement pays out here once the advertising controller is in the game;
  // until then the ×2 button stays unpressable and a wired call does nothing.
  if (!moneyReady_) return;
  engine::Log::Info("results: no rewarded advertisement to show");
}

void GameManager::Aga() { Finish(GameEndState::Dead); }

}  // namespace game
