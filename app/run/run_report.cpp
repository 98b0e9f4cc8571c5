#include "app/run/run_report.h"

#include <fstream>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/reflect/value_types.h"
#include "game/level/game_manager.h"
#include "game/level/player_spawner.h"
#include "game/state/save_keys.h"

namespace app {
namespace {

engine::Json Summary(const engine::LogHistogram& values) {
  return {{"median", values.Median()}, {"max", values.max()}};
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
  frameMs_.Add(profile.frameMs);
  gameCodeMs_.Add(profile.gameCodeMs);
  if (profile.physicsSteps > 0) physicsStepMs_.Add(profile.physicsMs / profile.physicsSteps);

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
    current_ = Run();
    current_.level = engine::SceneManager::Get()->activeSceneName();
  }
  const auto* spawner = manager->playerSpawner.get();
  if (spawner != nullptr && spawner->curCar) current_.car = game::SaveKeys::CarName(spawner->curCar->name());
  current_.finished = manager->finish;
  current_.endState = manager->finish ? StateName(manager->endState()) : nullptr;
  current_.timer = manager->timer;
  current_.distance = manager->distance;
  current_.killZombies = manager->killZombies;
  current_.airTime = manager->airTime;
  current_.totalMoney = manager->totalMoney;
  current_.moneyCredited = manager->creditedMoney();
  current_.resultsComplete = manager->resultsComplete();
  if (current_.recordsWritten != manager->recordsWritten()) current_.recordsWritten = manager->recordsWritten();
  current_.gameSecondsAtEnd = engine::Runtime::Get()->time().time;
}

void RunReport::Close() {
  runs_.push_back(std::move(current_));
  current_ = Run();
  open_ = false;
}

engine::Json RunReport::ToJson(const Run& run) {
  engine::Json json = {{"level", run.level}};
  if (run.car) json["car"] = *run.car;
  json["finished"] = run.finished;
  json["endState"] = run.endState != nullptr ? engine::Json(run.endState) : engine::Json(nullptr);
  json["timer"] = run.timer;
  json["distance"] = run.distance;
  json["killZombies"] = run.killZombies;
  json["airTime"] = run.airTime;
  json["totalMoney"] = run.totalMoney;
  json["moneyCredited"] = run.moneyCredited;
  json["resultsComplete"] = run.resultsComplete;
  json["recordsWritten"] = run.recordsWritten;
  json["gameSecondsAtEnd"] = run.gameSecondsAtEnd;
  return json;
}

engine::Json RunReport::ToJson() const {
  engine::Json runs = engine::Json::array();
  for (const Run& run : runs_) runs.push_back(ToJson(run));
  if (open_) runs.push_back(ToJson(current_));
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  return {{"runs", runs},
          {"gameSeconds", engine::Runtime::Get()->time().time},
          {"wallSeconds", wall},
          {"frames", frameMs_.count()},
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
