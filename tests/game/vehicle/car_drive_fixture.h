// Shared by the driving tests: the real Car1 template on flat ground in a headless world, readied
// as a level's car spawner readies it (levels applied, driving on), with the keyboard of the
// input system to press its keys. Time advances in physics steps of 0.02 s.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/preference_store.h"
#include "engine/reflect/content.h"
#include "engine/reflect/template_library.h"
#include "game/state/cars_stats.h"
#include "game/vehicle/car_controll.h"

namespace vehicle_test {

class DriveBench {
 public:
  static constexpr double kStep = 0.02;

  explicit DriveBench(bool driving = true)
      : contentOwner_(*engine::Content::Open(engine::Content::DefaultRoot())), content_(*contentOwner_),
        store_(std::filesystem::path(testing::TempDir()) / ("drive-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + std::to_string(++count_))) {
    runtime_.time().fixedDeltaTime = float(kStep);
    runtime_.AddSubsystem(&input_);
    runtime_.AddSubsystem(&physics_);
    store_.DeleteAll();
    prefsScope_.emplace(store_);
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    // Wide enough that no test drives off its edge, turbo and all.
    ground->AddComponent<engine::BoxCollider>()->size = {3000, 1, 3000};
    car_ = content_.templates().Instantiate("Car1", {0, 0.1f, 0}, glm::quat(1, 0, 0, 0));
    stats_ = car_->GetComponent<game::CarsStats>();
    control_ = car_->GetComponent<game::CarControll>();
    stats_->GetSaveParametrs();
    control_->driveEnabled = driving;
  }
  ~DriveBench() {
    prefsScope_.reset();
    runtime_.RemoveSubsystem(&physics_);
    runtime_.RemoveSubsystem(&input_);
  }
  DriveBench(const DriveBench&) = delete;
  DriveBench& operator=(const DriveBench&) = delete;

  /// Whole physics steps (frames of one step each).
  void Steps(int n) { runtime_.RunFrames(n, kStep); }
  void Seconds(double s) { Steps(int(s / kStep + 0.5)); }
  void Key(const std::string& name, bool down) { EXPECT_TRUE(input_.keyboard().SetKey(name, down)) << name; }

  engine::GameObject& car() { return *car_; }
  game::CarControll& control() { return *control_; }
  game::CarsStats& stats() { return *stats_; }
  engine::Rigidbody& body() { return *car_->GetComponent<engine::Rigidbody>(); }
  /// Forward speed in m/s.
  float Speed() { return glm::dot(body().velocity(), car_->transform().forward()); }
  engine::Runtime& runtime() { return runtime_; }
  engine::Content& content() { return content_; }
  /// The on-screen buttons' keyboard, as the heads-up display and the autopilot press it.
  engine::OnScreenControls& onScreen() { return input_.onScreen(); }

 private:
  static inline int count_ = 0;
  engine::Runtime runtime_;
  engine::InputSystem input_;
  engine::PhysicsWorld physics_;
  std::unique_ptr<engine::Content> contentOwner_;
  engine::Content& content_;
  engine::PreferenceStore store_;
  std::optional<engine::Service<engine::PreferenceStore>::Scope> prefsScope_;
  engine::GameObject* car_ = nullptr;
  game::CarsStats* stats_ = nullptr;
  game::CarControll* control_ = nullptr;
};

}  // namespace vehicle_test
