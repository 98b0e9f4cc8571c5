// The level's camera shake on a rig in a headless world: how many physics steps a shake holds its
// amplitude, a second shake replacing the first, and the class-wide handle as scenes come and go.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/render/virtual_camera.h"
#include "game/state/static_script.h"
#include "game/vehicle/camera_shake.h"

namespace {

class ShakeBench {
 public:
  ShakeBench() { rig_ = MakeRig("CameraRig"); }
  ~ShakeBench() { runtime_.scenes().UnloadAll(); }

  static engine::GameObject* MakeRig(const char* name, bool withCamera = true) {
    engine::GameObject* rig = engine::GameObject::Create(name);
    if (withCamera) rig->AddComponent<engine::VirtualCamera>();
    rig->AddComponent<game::CameraShake>();
    return rig;
  }

  /// One frame of exactly one physics step.
  void Step() { runtime_.RunFrames(1, runtime_.time().fixedDeltaTime); }
  /// Steps until the amplitude leaves `intensity`, at most `limit`; how many it held for.
  int StepsHeldAt(float intensity, int limit = 1000) {
    for (int held = 0; held < limit; ++held) {
      Step();
      if (gain() != intensity) return held;
    }
    return limit;
  }

  game::CameraShake& shake() { return *rig_->GetComponent<game::CameraShake>(); }
  float gain() { return rig_->GetComponent<engine::VirtualCamera>()->amplitudeGain; }
  engine::Runtime& runtime() { return runtime_; }
  engine::GameObject& rig() { return *rig_; }

 private:
  engine::Runtime runtime_;
  engine::GameObject* rig_ = nullptr;
};

// The time runs down 0.01 per step and the amplitude holds while it is not yet below 0, so a shake
// of time t holds for floor(t / 0.01) + 1 steps, give or take the float sum at the boundary.
TEST(CameraShake, HoldsItsIntensityForTheStepsItsTimeCountsDownThenDropsToRest) {
  struct Case {
    const char* what;
    float intensity;
    float time;
    int steps;
    int slack;
  };
  const std::vector<Case> cases = {
      {"time 0 still shakes one step", 4.0f, 0.0f, 1, 0},
      {"a hundredth more, one more step", 4.0f, 0.015f, 2, 0},
      {"the car's destruction: 0.5 s", 10.0f, 0.5f, 51, 1},
      {"a long blast", 2.5f, 1.0f, 101, 1},
      {"a negative time does not shake past the next step", 3.0f, -1.0f, 0, 0},
  };
  for (const Case& c : cases) {
    ShakeBench bench;
    bench.shake().Shake(c.intensity, c.time);
    EXPECT_EQ(bench.gain(), c.intensity) << c.what << ": Shake sets the amplitude at once";
    EXPECT_NEAR(bench.StepsHeldAt(c.intensity), c.steps, c.slack) << c.what;
    EXPECT_EQ(bench.gain(), 0.0f) << c.what << ": no fade, straight back to rest";
    bench.Step();
    EXPECT_EQ(bench.gain(), 0.0f) << c.what << ": and it stays there";
  }
}

TEST(CameraShake, ASecondShakeReplacesTheFirstWithoutAddingOrKeepingTheLarger) {
  struct Case {
    const char* what;
    float firstIntensity, firstTime;
    int stepsBetween;
    float secondIntensity, secondTime;
    int steps;
  };
  const std::vector<Case> cases = {
      {"a weaker, shorter blast cuts a long one short", 10.0f, 0.5f, 5, 3.0f, 0.05f, 6},
      {"a stronger one mid-shake", 2.0f, 0.2f, 10, 8.0f, 0.1f, 11},
      {"a new shake after the first has ended", 5.0f, 0.0f, 4, 6.0f, 0.02f, 3},
  };
  for (const Case& c : cases) {
    ShakeBench bench;
    bench.shake().Shake(c.firstIntensity, c.firstTime);
    for (int i = 0; i < c.stepsBetween; ++i) bench.Step();
    bench.shake().Shake(c.secondIntensity, c.secondTime);
    EXPECT_EQ(bench.gain(), c.secondIntensity) << c.what;
    EXPECT_NEAR(bench.StepsHeldAt(c.secondIntensity), c.steps, 1) << c.what;
    EXPECT_EQ(bench.gain(), 0.0f) << c.what;
  }
}

// A rig placed with some shake already dialled in is calmed after the fresh object's 0 runs out.
TEST(CameraShake, AFreshShakeCalmsARigAfterTwoSteps) {
  ShakeBench bench;
  bench.rig().GetComponent<engine::VirtualCamera>()->amplitudeGain = 1.5f;
  bench.Step();
  EXPECT_EQ(bench.gain(), 1.5f);
  bench.Step();
  EXPECT_EQ(bench.gain(), 0.0f);
}

TEST(CameraShake, WithoutAVirtualCameraItStillCountsDownAndHarmsNothing) {
  engine::Runtime runtime;
  engine::GameObject* bare = ShakeBench::MakeRig("Bare", false);
  game::CameraShake* shake = bare->GetComponent<game::CameraShake>();
  shake->Shake(10.0f, 0.03f);
  runtime.RunFrames(2, runtime.time().fixedDeltaTime);
  EXPECT_NEAR(shake->tempTime(), 0.01f, 1e-6f);
  runtime.scenes().UnloadAll();
}

TEST(CameraShake, TheClassWideHandleFollowsTheScenesShake) {
  {
    ShakeBench bench;
    EXPECT_EQ(game::CameraShake::cameraShake.get(), &bench.shake());
    bench.runtime().scenes().UnloadAll();
    EXPECT_EQ(game::CameraShake::cameraShake.get(), nullptr) << "the scene went";
  }
  {
    // The shake of a scene on its way out leaves the newer one in place.
    ShakeBench bench;
    engine::GameObject* newer = ShakeBench::MakeRig("NextSceneRig");
    engine::Object::DestroyImmediate(&bench.rig());
    EXPECT_EQ(game::CameraShake::cameraShake.get(), newer->GetComponent<game::CameraShake>());
  }
  {
    ShakeBench bench;
    ASSERT_NE(game::CameraShake::cameraShake.get(), nullptr);
    game::StaticScript::Reset();
    EXPECT_EQ(game::CameraShake::cameraShake.get(), nullptr) << "a reset starts over as a new process";
  }
}

}  // namespace
