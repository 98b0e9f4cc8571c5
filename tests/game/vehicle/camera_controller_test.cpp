// The free camera with the game's own control actions: keys and mouse pressed on the input
// system's devices, one physics step per frame. Switched off it only remembers its inputs;
// switched on it turns and flies and keeps the cursor hidden and locked.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/cursor.h"
#include "engine/render/virtual_camera.h"
#include "game/vehicle/camera_controller.h"
#include "vehicle_input_bench.h"

namespace {

constexpr double kStep = 0.02;

class FreeCameraBench : public vehicle_test::InputBench {
 public:
  FreeCameraBench() {
    engine::Cursor::Reset();
    camera_ = engine::GameObject::Create("FreeCamera");
    rig_ = camera_->AddComponent<engine::VirtualCamera>();
    controller_ = camera_->AddComponent<game::CameraController>();
    controller_->mouseSpeed = 2.0f;
    controller_->movieSpeed = 0.5f;
  }
  ~FreeCameraBench() {
    runtime().scenes().UnloadAll();
    engine::Cursor::Reset();
  }

  /// One frame of one physics step; the actions read the devices at its start.
  void Step() { runtime().RunFrames(1, kStep); }
  void RightClick() {
    input().mouse().SetButton("rightButton", true);
    Step();
    input().mouse().SetButton("rightButton", false);
    Step();
  }

  game::CameraController& controller() { return *controller_; }
  engine::VirtualCamera& rig() { return *rig_; }
  engine::Transform& view() { return camera_->transform(); }

 private:
  engine::GameObject* camera_ = nullptr;
  engine::VirtualCamera* rig_ = nullptr;
  game::CameraController* controller_ = nullptr;
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
  EXPECT_LT(glm::distance(actual, expected), 1e-4f) << what << ": at " << actual.x << ", " << actual.y << ", "
                                                   << actual.z;
}

// What the player holds or moves for one step, and where that leaves the camera.
struct Move {
  const char* what;
  std::vector<std::string> keys;
  glm::vec2 mouse{0.0f};
  glm::vec3 position{0.0f};
  glm::vec2 rotation{0.0f};  // pitch, yaw
};

const std::vector<Move>& Moves() {
  static const std::vector<Move> moves = {
      {"W flies forward", {"w"}, {}, {0, 0, 0.5f}, {}},
      {"S backs away", {"s"}, {}, {0, 0, -0.5f}, {}},
      {"D slides right", {"d"}, {}, {0.5f, 0, 0}, {}},
      {"A slides left", {"a"}, {}, {-0.5f, 0, 0}, {}},
      {"Space lifts", {"space"}, {}, {0, 0.5f, 0}, {}},
      {"left Ctrl lowers", {"leftCtrl"}, {}, {0, -0.5f, 0}, {}},
      {"mouse right turns right", {}, {45, 0}, {}, {0, 90}},
      {"mouse up pitches up", {}, {0, 5}, {}, {-10, 0}},
      // The turn comes first, then the move along the new forward: yaw 90 looks down +x.
      {"turn right and fly", {"w"}, {45, 0}, {0.5f, 0, 0}, {0, 90}},
      {"pitched down 90 and flying drops", {"w"}, {0, -45}, {0, -0.5f, 0}, {90, 0}},
  };
  return moves;
}

TEST(CameraController, SwitchedOffItStoresTheInputsButTheCameraHoldsStill) {
  for (const Move& m : Moves()) {
    FreeCameraBench bench;
    bench.view().SetPosition({1, 2, 3});
    bench.Step();
    bench.Keys(m.keys, true);
    bench.input().mouse().AddDelta(m.mouse);
    bench.input().mouse().AddScroll(120.0f);
    bench.Step();
    game::CameraController& c = bench.controller();
    EXPECT_FALSE(c.controlEnabled()) << m.what;
    EXPECT_EQ(c.rotate, m.mouse) << m.what;
    EXPECT_NEAR(c.movieSpeed, 0.62f, 1e-5f) << m.what << ": the wheel still changes the speed";
    bench.Step();
    ExpectNear(bench.view().position(), {1, 2, 3}, m.what);
    EXPECT_EQ(c.tempRotation(), glm::vec2(0.0f)) << m.what;
    EXPECT_TRUE(engine::Cursor::visible()) << m.what;
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::kNone) << m.what;
    EXPECT_FALSE(bench.rig().enabled()) << m.what << ": the view stays with the scene's camera";
  }
}

TEST(CameraController, StoredInputsFollowEveryAction) {
  FreeCameraBench bench;
  game::CameraController& c = bench.controller();
  bench.Keys({"w", "a", "space"}, true);
  bench.Step();
  EXPECT_NEAR(c.WASD.x, -0.70710678f, 1e-5f) << "the diagonal is one unit long";
  EXPECT_NEAR(c.WASD.y, 0.70710678f, 1e-5f);
  EXPECT_EQ(c.upDown(), 1.0f);
  bench.Keys({"w", "a", "space"}, false);
  bench.Keys({"leftCtrl"}, true);
  bench.Step();
  EXPECT_EQ(c.WASD, glm::vec2(0.0f));
  EXPECT_EQ(c.upDown(), -1.0f);
  bench.Keys({"leftCtrl"}, false);
  bench.Step();
  EXPECT_EQ(c.upDown(), 0.0f);
}

TEST(CameraController, SwitchedOnEachStepTurnsThenFliesAlongTheNewOrientation) {
  for (const Move& m : Moves()) {
    FreeCameraBench bench;
    bench.RightClick();
    ASSERT_TRUE(bench.controller().controlEnabled()) << m.what;
    // The first step switched on sets the rotation from the accumulated 0.
    ExpectNear(bench.view().position(), {0, 0, 0}, m.what);
    bench.Keys(m.keys, true);
    bench.input().mouse().AddDelta(m.mouse);
    bench.Step();
    ExpectNear(bench.view().position(), m.position, m.what);
    EXPECT_NEAR(bench.controller().tempRotation().x, m.rotation.x, 1e-4f) << m.what;
    EXPECT_NEAR(bench.controller().tempRotation().y, m.rotation.y, 1e-4f) << m.what;
    const glm::quat expected = engine::Transform::EulerToQuat({m.rotation.x, m.rotation.y, 0.0f});
    EXPECT_GT(std::abs(glm::dot(bench.view().rotation(), expected)), 0.99999f) << m.what;
  }
}

TEST(CameraController, TheRightButtonTogglesControlWithTheCursorAndTheView) {
  FreeCameraBench bench;
  // The level's own rig, below the free camera's priority as the scenes place them.
  engine::GameObject* chase = engine::GameObject::Create("CameraRig");
  engine::VirtualCamera* chaseRig = chase->AddComponent<engine::VirtualCamera>();
  bench.rig().priority = 20;
  bench.Step();
  EXPECT_EQ(engine::VirtualCamera::Live(), chaseRig);
  bench.RightClick();
  EXPECT_EQ(engine::VirtualCamera::Live(), &bench.rig());
  EXPECT_TRUE(bench.controller().controlEnabled());
  EXPECT_FALSE(engine::Cursor::visible());
  EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::kLocked);
  EXPECT_TRUE(bench.rig().enabled()) << "the view cuts to the free camera";

  // Turned while on, then off: the mouse no longer turns it; back on, it resumes where it was.
  bench.input().mouse().AddDelta({10, 0});
  bench.Step();
  EXPECT_NEAR(bench.controller().tempRotation().y, 20.0f, 1e-4f);
  bench.RightClick();
  EXPECT_FALSE(bench.controller().controlEnabled());
  EXPECT_TRUE(engine::Cursor::visible());
  EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::kNone);
  EXPECT_FALSE(bench.rig().enabled());
  EXPECT_EQ(engine::VirtualCamera::Live(), chaseRig) << "back to the level's camera";
  bench.input().mouse().AddDelta({10, 0});
  bench.Keys({"w"}, true);
  bench.Step();
  bench.Keys({"w"}, false);
  bench.Step();
  EXPECT_NEAR(bench.controller().tempRotation().y, 20.0f, 1e-4f);
  ExpectNear(bench.view().position(), {0, 0, 0}, "off");
  bench.RightClick();
  EXPECT_TRUE(bench.controller().controlEnabled());
  EXPECT_NEAR(bench.controller().tempRotation().y, 20.0f, 1e-4f);

  // Holding the button is one press, not a switch per frame.
  bench.input().mouse().SetButton("rightButton", true);
  for (int i = 0; i < 5; ++i) bench.Step();
  EXPECT_FALSE(bench.controller().controlEnabled());
}

TEST(CameraController, TheWheelChangesTheSpeedUnclampedAndBelowZeroMovesRunBackwards) {
  FreeCameraBench bench;
  bench.RightClick();
  bench.input().mouse().AddScroll(-1000.0f);  // 0.5 - 1.0
  bench.Step();
  EXPECT_NEAR(bench.controller().movieSpeed, -0.5f, 1e-5f);
  bench.Keys({"w"}, true);
  bench.Step();
  ExpectNear(bench.view().position(), {0, 0, -0.5f}, "W with a negative speed");
}

// A scene that goes while the camera flies must not leave the next one without a cursor.
TEST(CameraController, ACameraThatGoesWhileFlyingHandsTheCursorBack) {
  FreeCameraBench bench;
  bench.RightClick();
  ASSERT_FALSE(engine::Cursor::visible());
  bench.runtime().scenes().UnloadAll();
  EXPECT_TRUE(engine::Cursor::visible());
  EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::kNone);
}

}  // namespace
