// A run of Level-1 as the program plays it (headless, the autopilot driving Car1 to the finish)
// whose kills are known: the level's own zombies are cleared as it loads, and a few seconds in
// seven of the game's zombies beside the road are caught by the freeze spray, each counted as a
// kill. The results panel's kill line shows the seven, its money for them is the level's rate
// for seven, the total is the four amounts added and truncated once, the garage credits twice the
// total, and the run report gives the same kills.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/run/autopilot.h"
#include "app/run/run_report.h"
#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/core/subsystem.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/reflect/content.h"
#include "engine/reflect/json.h"
#include "engine/reflect/template_library.h"
#include "engine/ui/text.h"
#include "game/level/autopilot_route.h"
#include "game/level/game_manager.h"
#include "game/level/level_launcher.h"
#include "game/level/level_rewards.h"
#include "game/level/player_spawner.h"
#include "game/state/save_keys.h"
#include "game/state/static_script.h"
#include "game/zombies/zombie.h"
#include "game/zombies/zombie_spawn_dot.h"
#include "game_process.h"
#include "sdk/services/local_services.h"

namespace {

std::int64_t Balance() { return engine::PlayerPrefs::GetInt(std::string(game::SaveKeys::kMoney)); }

// The plainest of the game's zombie kinds.
constexpr const char* kZombieTemplate = "ZombieSimple";
constexpr int kFrozen = 7;
constexpr double kFreezeAfter = 3.0;

// Watches the run from the program's frame loop: clears the level's zombies, freezes its own at
// the time set, and keeps what the results panel showed and what the garage then credited.
class KnownKills final : public engine::Subsystem {
 public:
  explicit KnownKills(engine::Application& app) : app_(app) {}

  void AfterLateUpdate(float) override {
    if (!manager_) {
      manager_ = engine::GameObject::FindObjectOfType<game::GameManager>();
      if (!manager_) {
        // Back in the garage after the results: the credit is in, the test has what it needs.
        if (shown_) {
          moneyAfter = Balance();
          app_.runtime().RequestQuit();
        }
        return;
      }
      ClearLevelZombies();
      startedAt_ = engine::Time::time();
    }
    game::GameManager& manager = *manager_;
    if (frozen_ == 0 && engine::Time::time() - startedAt_ >= kFreezeAfter) FreezeBesideTheRoad();
    if (manager.resultsComplete() && !shown_) {
      shown_ = true;
      for (const char* line : {"KillZombiesResult", "KillZombiesReward", "TotalRewardMoney"})
        lines.push_back(PanelLine(manager, line));
      timer = manager.timer;
      distance = manager.distance;
      killZombies = manager.killZombies;
      airTime = manager.airTime;
      totalMoney = manager.totalMoney;
      endState = manager.endState();
      if (const game::LevelRewards* rewards = manager.levelRewards.get())
        rates = {rewards->zombie, rewards->distance, rewards->time, rewards->airTime};
      moneyBefore = Balance();
    }
  }

  // What the panel showed, once every line was filled.
  bool shown_ = false;
  std::vector<std::string> lines;
  int timer = 0;
  float distance = 0.0f;
  int killZombies = -1;
  float airTime = 0.0f;
  int totalMoney = 0;
  game::GameEndState endState = game::GameEndState::Dead;
  struct {
    float zombie = 0.0f, distance = 0.0f, time = 0.0f, airTime = 0.0f;
  } rates;
  std::int64_t moneyBefore = -1, moneyAfter = -1;
  int frozen_ = 0;

 private:
  static std::string PanelLine(game::GameManager& manager, const char* name) {
    engine::Transform* line = manager.finishPanel ? manager.finishPanel->transform().Find(name) : nullptr;
    const engine::Text* text = line != nullptr ? line->gameObject().GetComponent<engine::Text>() : nullptr;
    return text != nullptr ? text->text : std::string("(no line ") + name + ")";
  }

  // Whatever population the level brings, standing or still to come from its spawn points, would
  // add run-overs to the count.
  static void ClearLevelZombies() {
    for (game::Zombie* zombie : engine::GameObject::FindObjectsOfType<game::Zombie>())
      engine::Object::Destroy(&zombie->gameObject());
    for (game::ZombieSpawnDot* dot : engine::GameObject::FindObjectsOfType<game::ZombieSpawnDot>())
      engine::Object::Destroy(&dot->gameObject());
  }

  // On the ground beside the road near the start, well clear of where the car drives.
  void FreezeBesideTheRoad() {
    const game::PlayerSpawner* spawner = manager_->playerSpawner.get();
    const auto* route = engine::GameObject::FindObjectOfType<game::AutopilotRoute>();
    if (spawner == nullptr || !spawner->spawnPos || route == nullptr) {
      frozen_ = -1;
      return;
    }
    const engine::Transform& start = spawner->spawnPos->transform();
    const glm::vec3 side = start.right() * (route->roadWidth * 0.5f + 8.0f);
    for (int i = 0; i < kFrozen; ++i) {
      const glm::vec3 at = start.position() + side + start.forward() * (2.0f * float(i));
      engine::GameObject* body = app_.content()->templates().Instantiate(kZombieTemplate, at, start.rotation());
      if (body == nullptr || body->GetComponent<game::Zombie>() == nullptr) {
        frozen_ = -1;
        return;
      }
      body->GetComponent<game::Zombie>()->Freezed();
      ++frozen_;
    }
  }

  engine::Application& app_;
  engine::Ref<game::GameManager> manager_;
  double startedAt_ = 0.0;
};

TEST(KillLine, AFinishedRunShowsItsKillsAndIsPaidTheLevelsRateForThem) {
  const std::filesystem::path data = e2e::FreshDirectory("vornhaul-kills");

  engine::AppOptions options;
  options.headless = true;
  options.dataDir = data.string();
  options.seconds = 200.0;
  options.seed = 5;
  options.logLevel = engine::LogLevel::Warn;
  std::unique_ptr<sdk::LocalServices> services;
  app::Autopilot autopilot;
  app::RunReport* report = nullptr;
  std::unique_ptr<app::RunReport> reportOwner;
  engine::Application app(options);
  KnownKills kills(app);
  app.OnStarted([&](engine::Application& started) {
    sdk::LocalServicesSetup setup;
    setup.dataDir = started.dataDirectory();
    setup.remoteConfigFile = "remote_config.json";
    setup.headless = true;
    services = std::make_unique<sdk::LocalServices>(setup, started.content()->project(), started.runtime().dispatcher(),
                                                    started.runtime().random());
    const game::LevelLauncher::Plan plan = game::LevelLauncher::Prepare("Level-1", "Car1");
    ASSERT_FALSE(plan.scene.empty()) << plan.reason;
    started.SetStartScene(plan.scene);
    reportOwner = std::make_unique<app::RunReport>();
    report = reportOwner.get();
    started.runtime().AddSubsystem(&autopilot);
    started.runtime().AddSubsystem(&kills);
    started.runtime().AddSubsystem(report);
  });
  app.OnStopping([&](engine::Application& stopping) {
    stopping.runtime().RemoveSubsystem(report);
    stopping.runtime().RemoveSubsystem(&kills);
    stopping.runtime().RemoveSubsystem(&autopilot);
    services.reset();
  });
  ASSERT_EQ(app.Run(), 0);
  ASSERT_NE(report, nullptr);
  const engine::Json played = report->ToJson();

  ASSERT_EQ(kills.frozen_, kFrozen) << "the zombies were not placed";
  ASSERT_TRUE(kills.shown_) << "the results never filled";
  EXPECT_EQ(kills.endState, game::GameEndState::Finish);
  EXPECT_GT(kills.distance, 900.0f) << "the whole road driven";
  EXPECT_EQ(kills.killZombies, kFrozen);
  ASSERT_EQ(kills.lines.size(), 3u);
  EXPECT_EQ(kills.lines[0], std::to_string(kFrozen) + " Убито");
  // Each reward line is its own amount truncated; the total is the four float amounts added,
  // then truncated once, and shown doubled.
  const float rate = kills.rates.zombie;
  EXPECT_GT(rate, 0.0f) << "Level-1 pays for kills";
  EXPECT_EQ(kills.lines[1], "$" + std::to_string(int(std::trunc(rate * float(kFrozen)))));
  const float sum = float(kills.timer) * kills.rates.time + kills.distance * kills.rates.distance +
                    float(kFrozen) * rate + kills.airTime * kills.rates.airTime;
  EXPECT_EQ(kills.totalMoney, int(std::trunc(sum)));
  EXPECT_EQ(kills.lines[2], "$" + std::to_string(2 * kills.totalMoney));
  EXPECT_EQ(kills.moneyAfter - kills.moneyBefore, 2 * kills.totalMoney) << "the garage credits the total twice";

  ASSERT_TRUE(played.is_object());
  ASSERT_GE(played["runs"].size(), 1u);
  EXPECT_EQ(played["runs"][0]["killZombies"], kFrozen);
  EXPECT_EQ(played["runs"][0]["endState"], "Finish");
  game::StaticScript::Reset();
  std::filesystem::remove_all(data);
}

}  // namespace
