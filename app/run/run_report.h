// RunReport: what a process played, written as JSON when it ends (--report FILE.json): one entry
// per run (level, car, why it ended, the run's figures and money, what was credited and which
// saved keys the results wrote) and, for the whole process, the game and wall-clock seconds and
// the frame, physics step and game-code times (medians and maxima).
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/subsystem.h"
#include "engine/reflect/json.h"

namespace game {
class GameManager;
}

namespace app {

class RunReport final : public engine::Subsystem {
 public:
  RunReport();
  void AfterLateUpdate(float dt) override;
  /// The report so far, runs still going included as unfinished.
  engine::Json ToJson() const;
  /// False with `error` when the file cannot be written.
  bool Write(const std::filesystem::path& file, std::string& error) const;
  const std::vector<engine::Json>& runs() const { return runs_; }

 private:
  void Close();
  std::vector<engine::Json> runs_;
  engine::Json current_;
  bool open_ = false;
  std::vector<double> frameMs_, physicsStepMs_, gameCodeMs_;
  std::chrono::steady_clock::time_point start_;
  // The level's run controller, found once per level (null in the garage).
  engine::Ref<game::GameManager> manager_;
  int framesSinceSearch_ = 1000;
};

}  // namespace app
