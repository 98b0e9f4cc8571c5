// GameManager: the run controller of a level. The car spawner starts the run; from then on it
// counts the run's time and distance once a second, shows the progress toward the finish, samples
// the frame rate, and takes the one call that ends the run, with its reason. Ending shows why, then
// plays the results: the car stops, the results panel slides in and fills line by line with the
// run's figures, its money and any records beaten, which are saved with the level's completion.
// The panel's buttons leave through Garage (the run's money, doubled) or GarageADS.
#pragma once

#include <glm/vec3.hpp>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/level/run_results.h"
#include "game/state/game_end_state.h"
#include "game/state/run_end_sink.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

class LevelRewards;
class PlayerSpawner;

class GameManager : public RunEndSink {
 public:
  engine::Ref<PlayerSpawner> playerSpawner;
  engine::Ref<LevelRewards> levelRewards;
  float avgFps = 0.0f;
  int extraLevelPartsCountForCatch = 0;
  engine::Ref<engine::GameObject> extraLevelPartsPos;
  engine::Ref<engine::GameObject> extraLevelPartObj;
  engine::Ref<engine::GameObject> activeOnlyForExtraLevel;
  engine::Ref<engine::GameObject> activeNonExtraLevel;
  engine::Ref<engine::GameObject> ADSButtonX2;
  engine::Ref<engine::GameObject> finishPanel;
  engine::Ref<engine::GameObject> finishPos;
  engine::Ref<engine::Text> endGameText;
  engine::Ref<engine::Text> extraLevelTimer;
  engine::Ref<engine::Text> extraLevelPartsCount;
  engine::Ref<engine::Slider> distanceRealTime;
  int extraLevelTime = 0;
  int timer = 0;
  float distance = 0.0f;
  int killZombies = 0;
  float record = 0.0f;
  float airTime = 0.0f;
  int totalMoney = 0;
  int totalParts = 0;
  std::vector<engine::Ref<engine::GameObject>> tempPartsPosList;
  glm::vec3 oldPos{0.0f};
  bool finish = false;
  int finishDelay = 0;

  /// Starts the run; the car spawner calls it once, with the car in place.
  void StartGame();
  /// Ends the run; only the first call of a run counts.
  void Finish(GameEndState gameEndState) override;
  /// Shows what belongs to a normal or to an extra level.
  void ExtraLevelActivate();
  /// One part picked up: counted for the run and added to the car's saved parts at once.
  void AddParts();
  /// Credits the run's money (doubled, as every gain) and goes back to the garage.
  void Garage();
  /// The ×2 button: shows the rewarded advertisement, whose handlers pay the run out (six times
  /// its total when watched to the end) and go back to the garage.
  void GarageADS();
  /// Ends the run as if the car were destroyed.
  void Aga();

  // What the results sequence has done, for the panel's buttons, the autopilot and the report.
  /// The run's money is known (the panel may be left without losing it).
  bool moneyReady() const { return moneyReady_; }
  /// Every line of the results panel is filled.
  bool resultsComplete() const { return resultsComplete_; }
  GameEndState endState() const { return endState_; }
  /// What Garage credited, 0 before.
  int creditedMoney() const { return creditedMoney_; }
  /// The saved keys the results wrote, in order.
  const std::vector<std::string>& recordsWritten() const { return recordsWritten_; }

  /// Headline terms, by reason: "finish" for Finish, else the in-level message.
  /// What an extra level fills the tank with, whatever the car's fuel upgrade.
  static constexpr float kExtraLevelFuel = 10000.0f;

  static const char* HeadlineTerm(GameEndState state);
  /// The upper-cased translation of a term (the term itself without a language package).
  static std::string Headline(GameEndState state);

 protected:
  void Update() override;

 private:
  /// The extra level's pickups, each at a place of its own drawn from the candidates.
  void PlacePickups();
  engine::Routine TimerRoutine();
  engine::Routine FrameRateRoutine();
  engine::Routine EndGame(GameEndState gameEndState);
  // The results routine's steps between its waits; the arithmetic is RunResults'.
  /// Headline, the level's completion, the car stopped, the panel sliding in.
  void OpenResults(GameEndState gameEndState, const std::string& scene);
  /// The run's air time and kills, its seconds driven on an extra level, its distance left.
  void TakeFigures();
  /// Shows the best progress and stores the run's when it went further; returns the run's.
  float SettleProgress(const std::string& scene);
  void LogAttempt(const std::string& scene) const;
  void SettleRecord(const std::string& key, const char* line, const RunResults::Record& record, float value);
  void SettleRecord(const std::string& key, const char* line, const RunResults::Record& record, int value);
  void ShowGain(const char* line, const RunResults::Record& record) const;
  /// From the spawner's start point to the finish.
  float LevelLength() const;
  engine::GameObject* Car() const;
  float DistanceToFinish(const glm::vec3& from) const;
  void SetPanelButtons(bool pressable);
  void SetX2Button(bool moneyCounted);
  engine::Text* PanelText(const char* name) const;
  engine::Slider* PanelSlider(const char* name) const;

  engine::RoutineHandle timerRoutine_;
  engine::RoutineHandle frameRateRoutine_;
  bool moneyReady_ = false;
  bool resultsComplete_ = false;
  bool leaving_ = false;
  GameEndState endState_ = GameEndState::Finish;
  int creditedMoney_ = 0;
  std::vector<std::string> recordsWritten_;
};

}  // namespace game
