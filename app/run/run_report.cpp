#include "app/run/run_report.h"

#include <algorithm>
#include <fstream>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/reflect/value_types.h"
#include "game/level/game_manager.h"
#include "game/level/player_spawner.h"
#include "game/state/save_keys.h"

namespace app {
namespace {

engine::Json Summary(std::vector<double> values) {
  if (values.empty()) return {{"median", 0.0}, {"max", 0.0}};
  const double most = *std::max_element(values.begin(), values.end());
  std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
  return {{"median", values[values.size() / 2]}, {"max", most}};
}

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

}  // namespace

RunReport::RunReport() : start_(std::chrono::steady_clock::now()) {}

// Late in the frame, before a scene switch at its end: a press of the garage button is seen with
// the level still there; a run whose level is gone is closed with what it last showed.
void RunReport::AfterLateUpdate(float) {
  const engine::FrameProfile& profile = engine::Runtime::Get()->lastFrameProfile();
  frameMs_.push_back(profile.frameMs);
  gameCodeMs_.push_back(profile.gameCodeMs);
  if (profile.physicsSteps > 0) physicsStepMs_.push_back(profile.physicsMs / profile.physicsSteps);

  if (!manager_ && ++framesSinceSearch_ >= 10) {
    framesSinceSearch_ = 0;
    manager_ = engine::GameObject::FindObjectOfType<game::GameManager>();
  }
  const game::GameManager* manager = manager_.get();
  if (manager == nullptr) {
    if (open_) Close();
    return;
  }
  if (!open_) {
    open_ = true;
    current_ = engine::Json::object();
    current_["level"] = engine::SceneManager::Get()->activeSceneName();
  }
  const auto* spawner = manager->playerSpawner.get();
  if (spawner != nullptr && spawner->curCar) current_["car"] = game::SaveKeys::CarName(spawner->curCar->name());
  current_["finished"] = manager->finish;
  current_["endState"] = manager->finish ? engine::Json(StateName(manager->endState())) : engine::Json(nullptr);
  current_["timer"] = manager->timer;
  current_["distance"] = manager->distance;
  current_["killZombies"] = manager->killZombies;
  current_["airTime"] = manager->airTime;
  current_["totalMoney"] = manager->totalMoney;
  current_["moneyCredited"] = manager->creditedMoney();
  current_["resultsComplete"] = manager->resultsComplete();
  current_["recordsWritten"] = manager->recordsWritten();
  current_["gameSecondsAtEnd"] = engine::Runtime::Get()->time().time;
}

void RunReport::Close() {
  runs_.push_back(current_);
  current_ = engine::Json();
  open_ = false;
}

engine::Json RunReport::ToJson() const {
  engine::Json runs = engine::Json::array();
  for (const engine::Json& run : runs_) runs.push_back(run);
  if (open_) runs.push_back(current_);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  return {{"runs", runs},
          {"gameSeconds", engine::Runtime::Get()->time().time},
          {"wallSeconds", wall},
          {"frames", frameMs_.size()},
          {"frameMs", Summary(frameMs_)},
          {"physicsStepMs", Summary(physicsStepMs_)},
          {"gameCodeMs", Summary(gameCodeMs_)}};
}

bool RunReport::Write(const std::filesystem::path& file, std::string& error) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  out << ToJson().dump(2) << "\n";
  out.close();
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace app
