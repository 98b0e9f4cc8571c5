// Shared by the run tests: a level built in code around the run controller: the controller, its
// spawner and reward rates on one object, a finish point, a results panel with every named line,
// the gauges, the health bar, a flat ground; the real Car1 template as the chosen car; a store and a recording
// analytics service. Time runs in frames of one 0.02 s physics step.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/preference_store.h"
#include "engine/reflect/content.h"
#include "engine/reflect/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/combat/hp_bar.h"
#include "game/level/game_manager.h"
#include "game/level/level_rewards.h"
#include "game/level/player_spawner.h"
#include "game/state/static_script.h"
#include "game/ui/animator_controller_for_ui.h"
#include "sdk/analytics/recording_analytics.h"

namespace level_test {

// Builds a small level in code and steps it frame by frame, so that a test can play a run without
// a scene file. The constructor installs the subsystems, the store and the analytics and registers
// the scenes; Start then loads Level-1, whose callback runs Build and fills the pointers that the
// accessors dereference. Saved values, addFirst and configure therefore have to be set before
// Start, while the car, the controller and the panel can be reached only after it. The names
// listed here become children of the panel, and Line finds them by the same names.
inline const char* const kPanelTexts[] = {"FinishText", "PartsCount", "TimeResult", "DistanceResult", "KillZombiesResult",
                                         "AirTimeResult", "TimeReward", "DistanceReward", "KillZombiesReward",
                                         "AirTimeReward", "TotalRewardMoney", "TimeResultAdd", "DistanceResultAdd",
                                         "KillZombiesResultAdd", "AirTimeResultAdd"};

class RunBench {
 public:
  static constexpr double kStep = 0.02;

  // The test's name and a running number make the store's directory, so two benches inside one
  // test never share saved records.
  RunBench()
      : contentOwner_(*engine::Content::Open(engine::Content::DefaultRoot())), content_(*contentOwner_),
        store_(std::filesystem::path(testing::TempDir()) / ("run-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + std::to_string(++count_))) {
    runtime_.time().fixedDeltaTime = float(kStep);
    runtime_.AddSubsystem(&input_);
    runtime_.AddSubsystem(&physics_);
    // The running number starts again with each process, so a directory left by an earlier run of
    // the tests can come up again; its records would turn a first run into a later one.
    store_.DeleteAll();
    prefsScope_.emplace(store_);
    analyticsScope_.emplace(analytics_);
    // This state is static and outlives a bench, so it is reset before the car and the level are
    // chosen, not after.
    game::StaticScript::Reset();
    game::StaticScript::curCar = &content_.templates().Get("Car1");
    game::StaticScript::curLevelName = "Level-1";
    // The callback runs on each load of the level, not here, which is what lets a test set its
    // hooks after constructing the bench. It keeps this bench's address.
    runtime_.scenes().Register("Level-1", [this](engine::Scene&, std::string&) {
      Build();
      return true;
    });
    // An empty scene is enough: the garage button only needs somewhere to go.
    runtime_.scenes().Register("Garage", [](engine::Scene&, std::string&) { return true; });
  }
  // Members are destroyed in reverse order of declaration, so physics_ and input_ would be gone
  // before runtime_. Taking them out here keeps the runtime from holding pointers to dead
  // subsystems.
  ~RunBench() {
    game::StaticScript::Reset();
    analyticsScope_.reset();
    prefsScope_.reset();
    runtime_.RemoveSubsystem(&physics_);
    runtime_.RemoveSubsystem(&input_);
  }
  // The scene callback, the scopes and the runtime refer to this object and its members by
  // address, so a copy would leave them pointing at the first bench.
  RunBench(const RunBench&) = delete;
  RunBench& operator=(const RunBench&) = delete;

  /// Loads the level: the spawner puts the car in and starts the run.
  void Start() {
    std::string error;
    // A failed ASSERT returns from Start alone; the calling test goes on, with the pointers
    // possibly still null.
    ASSERT_TRUE(runtime_.scenes().LoadNow(runtime_.scenes().IndexOf("Level-1"), &error)) << error;
  }
  void Steps(int n) { runtime_.RunFrames(n, kStep); }
  /// A key of the keyboard the car's controls read, as a player holds or lets go of it.
  void Key(const std::string& name, bool down) { EXPECT_TRUE(input_.keyboard().SetKey(name, down)) << name; }
  // Adding a half rounds to the nearest step: 0.98 / 0.02 may come out just under 49, and plain
  // truncation would then lose a step.
  void Seconds(double s) { Steps(int(s / kStep + 0.5)); }
  /// Until the panel is filled (or `limit` seconds pass).
  void UntilResults(double limit = 10.0) {
    // The default limit of 10 s is 500 steps. Reaching it is no failure here, so the caller checks
    // resultsComplete itself.
    for (int i = 0; i < int(limit / kStep) && !manager_->resultsComplete(); ++i) Steps(1);
  }

  /// Made in the level before everything else, as the level's hint panel is.
  std::function<void()> addFirst;
  /// Sets the controller's scene fields (an extra level's pickups) before the level wakes.
  std::function<void(game::GameManager&)> configure;
  game::GameManager& manager() { return *manager_; }
  game::LevelRewards& rewards() { return *rewards_; }
  game::PlayerSpawner& spawner() { return *spawner_; }
  engine::GameObject& car() { return *spawner_->curCar; }
  engine::GameObject& finishPos() { return *finishPos_; }
  engine::GameObject& spawnPos() { return *spawnPos_; }
  engine::PreferenceStore& store() { return store_; }
  sdk::RecordingAnalytics& analytics() { return analytics_; }
  engine::Runtime& runtime() { return runtime_; }
  // The name has to be one that Build put under the panel, since neither lookup is checked for
  // null. PartsCount here is the panel's line, not the one of the same name under the HUD.
  engine::Text& Line(const std::string& name) {
    return *manager_->finishPanel->transform().Find(name)->gameObject().GetComponent<engine::Text>();
  }
  // Serves MaxRecord and CurRecord; the Progress slider hangs under the HUD and is reached through
  // the controller's distanceRealTime.
  engine::Slider& Bar(const std::string& name) {
    return *manager_->finishPanel->transform().Find(name)->gameObject().GetComponent<engine::Slider>();
  }
  engine::Button& GarageButton() {
    return *manager_->finishPanel->transform().Find("Garage")->gameObject().GetComponent<engine::Button>();
  }
  engine::Text& endText() { return *manager_->endGameText; }
  engine::GameObject& fireButton() { return *spawner_->fireButton; }
  engine::GameObject& ammo() { return *spawner_->ammoElement; }
  engine::GameObject& turboButton() { return *spawner_->turboButton; }
  game::HpBar& hpBar() { return *spawner_->hpBar; }
  engine::Content& content() { return content_; }

 private:
  // Each element gets its RectTransform here, which is why Build can fetch the needle transforms
  // with GetComponent instead of adding them.
  static engine::GameObject* Ui(const std::string& name, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {200, 60};
    return go;
  }
  static engine::Slider* SliderUnder(const std::string& name, engine::Transform* parent) {
    return Ui(name, parent)->AddComponent<engine::Slider>();
  }
  // Runs inside LoadNow. The ground, the two points and the HUD come first, because the controller
  // and the spawner are wired to them before they wake.
  void Build() {
    if (addFirst) addFirst();
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    // The box is 1 m high, so a centre at -0.5 puts its top at y = 0.
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {3000, 1, 3000};
    spawnPos_ = engine::GameObject::Create("SpawnPos");
    spawnPos_->transform().SetPosition({3, 0.2f, 5});
    // The turn makes the start's heading differ from an unrotated one, so a car placed without it
    // would be noticed.
    spawnPos_->transform().SetLocalEulerAngles({0, 30, 0});
    finishPos_ = engine::GameObject::Create("FinishPos");
    // Same x as the start and z 505 against 5: the level is 500 m long, a figure the progress
    // tests rely on.
    finishPos_->transform().SetPosition({3, 0, 505});

    engine::GameObject* hud = engine::GameObject::Create("HUD");
    hud->AddComponent<engine::Canvas>();
    hud->AddComponent<engine::RectTransform>();
    engine::GameObject* panel = Ui("ResultsPanel", &hud->transform());
    panel->AddComponent<game::AnimatorControllerForUi>();
    for (const char* name : kPanelTexts) Ui(name, &panel->transform())->AddComponent<engine::Text>();
    SliderUnder("MaxRecord", &panel->transform());
    SliderUnder("CurRecord", &panel->transform());
    Ui("Garage", &panel->transform())->AddComponent<engine::Button>();
    engine::GameObject* x2 = Ui("X2", &panel->transform());
    x2->AddComponent<engine::Button>();

    engine::GameObject* level = engine::GameObject::Create("GameManager");
    level->SetActive(false);  // wired first, then woken, as a loaded scene is
    manager_ = level->AddComponent<game::GameManager>();
    rewards_ = level->AddComponent<game::LevelRewards>();
    spawner_ = level->AddComponent<game::PlayerSpawner>();
    manager_->finishPanel = panel;
    manager_->finishPos = finishPos_;
    manager_->ADSButtonX2 = x2;
    manager_->endGameText = Ui("EndText", &hud->transform())->AddComponent<engine::Text>();
    manager_->extraLevelTimer = Ui("Countdown", &hud->transform())->AddComponent<engine::Text>();
    manager_->distanceRealTime = SliderUnder("Progress", &hud->transform());
    // An extra run counts down from this many seconds; stopped with 15 left, it has driven 45.
    manager_->extraLevelTime = 60;
    manager_->extraLevelPartsCount = Ui("PartsCount", &hud->transform())->AddComponent<engine::Text>();
    spawner_->spawnPos = spawnPos_;
    spawner_->fireButton = Ui("Fire", &hud->transform());
    spawner_->turboButton = Ui("Turbo", &hud->transform());
    spawner_->ammoElement = Ui("Ammo", &hud->transform());
    spawner_->speedometrArrow = Ui("Speed", &hud->transform())->GetComponent<engine::RectTransform>();
    spawner_->turboTimerArrow = Ui("TurboNeedle", &hud->transform())->GetComponent<engine::RectTransform>();
    spawner_->fuelArrow = Ui("FuelNeedle", &hud->transform())->GetComponent<engine::RectTransform>();
    engine::GameObject* health = Ui("Health", &hud->transform());
    auto* bar = health->AddComponent<game::HpBar>();
    bar->changeSpeed = 0.1f;
    bar->hp2 = Ui("HpTrail", &health->transform())->AddComponent<engine::Image>();
    bar->hp1 = Ui("HpBar", &health->transform())->AddComponent<engine::Image>();
    bar->hpLight = Ui("HpLight", &health->transform())->AddComponent<engine::Image>();
    spawner_->hpBar = bar;
    // Called while the object is still inactive, so the test's values are in place when the
    // components wake.
    if (configure) configure(*manager_);
    level->SetActive(true);
  }

  static inline int count_ = 0;
  // The order of these members matters: content_ is bound to what contentOwner_ holds, so the
  // owner has to be declared before it.
  engine::Runtime runtime_;
  engine::InputSystem input_;
  engine::PhysicsWorld physics_;
  std::unique_ptr<engine::Content> contentOwner_;
  engine::Content& content_;
  engine::PreferenceStore store_;
  sdk::RecordingAnalytics analytics_;
  // Optional, so that the constructor can open the scopes once the store is emptied and the
  // destructor can close them before the store and the analytics go.
  std::optional<engine::Service<engine::PreferenceStore>::Scope> prefsScope_;
  std::optional<engine::Service<sdk::Analytics>::Scope> analyticsScope_;
  // Null until Build has run. These point to objects made in the scene, and the bench does not
  // delete them.
  game::GameManager* manager_ = nullptr;
  game::LevelRewards* rewards_ = nullptr;
  game::PlayerSpawner* spawner_ = nullptr;
  engine::GameObject* spawnPos_ = nullptr;
  engine::GameObject* finishPos_ = nullptr;
};

}  // namespace level_test
