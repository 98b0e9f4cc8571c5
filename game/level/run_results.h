// RunResults: the results panel's arithmetic, apart from the panel: the money a run's figures earn
// at the level's rates, each record's verdict against the run (beaten, kept, or set by a first
// run) and the number forms the panel writes. GameManager's results routine calls these at its
// own pace and shows what they return; tests call them with tables of runs.
#pragma once

#include <optional>
#include <string>

namespace game {

class RunResults {
 public:
  /// A level's money rates (its LevelRewards): per second of the run, per metre, per zombie, per
  /// second in the air.
  struct Rates {
    float time = 0.0f;
    float distance = 0.0f;
    float zombie = 0.0f;
    float airTime = 0.0f;
  };
  /// What a run did: seconds driven, metres, kills, seconds in the air (already rounded).
  struct Figures {
    int timer = 0;
    float distance = 0.0f;
    int killZombies = 0;
    float airTime = 0.0f;
  };
  /// A run's money before doubling. Each reward line is its amount truncated on its own; the
  /// total is the four exact amounts added and truncated once, so the lines need not add up to it.
  struct Money {
    int time = 0;
    int distance = 0;
    int zombie = 0;
    int airTime = 0;
    int total = 0;
  };
  /// One record against the run: whether the run beat it, whether the run's figure is stored
  /// (beaten, or nothing but 0 stored yet), and the "+" line shown when it was beaten.
  struct Record {
    bool beaten = false;
    bool store = false;
    std::string gain;
  };
  /// The best progress toward the finish against the run's: whether the run's is stored, and
  /// what the bar of the best shows.
  struct Progress {
    bool store = false;
    float shown = 0.0f;
  };

  static Money Count(const Figures& run, const Rates& rates);

  // More is better for every record, the run time included. `best` is the stored value, 0 when
  // there is none.
  static Record TimeRecord(float best, int timer);
  /// Whole metres decide: 57.9 against a stored 57.2 beats nothing.
  static Record DistanceRecord(float best, float distance);
  static Record KillsRecord(int best, int killZombies);
  static Record AirTimeRecord(float best, float airTime);
  /// `stored` is the saved best progress, none on a level's first run; the bar then shows this
  /// run's. An extra run measures nothing toward the finish and never stores it.
  static Progress ProgressRecord(bool extraLevel, std::optional<float> stored, float progress);

  /// An air time rounded to one decimal as the panel shows it (an exact half to the even digit).
  static float RoundAirTime(float seconds);
  /// Toward zero; a figure too large for an int (a broken rate) stops at +-2e9, NaN reads 0.
  static int Truncate(float value);
  /// The shortest text that reads back to the same float: 2.2, 45, 0.35.
  static std::string FloatText(float value);
};

}  // namespace game
