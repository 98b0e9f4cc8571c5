/*
 * Checks how a virtual camera follows and looks at a target, shakes, wins over other rigs and
 * hands its pose to the main camera. The tests run whole frames through a Runtime, which each of
 * them constructs before its first object. Where a target moves, a behaviour moves it, the rig
 * answers in the same frame, and the test compares the pose with one worked out by hand. Frames
 * last 1/60 s unless a test passes its own length.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/runtime.h"
#include "engine/core/subsystem.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/virtual_camera.h"
#include "engine/render/virtual_camera_system.h"

using engine::GameObject;
using engine::Runtime;
using engine::Time;
using engine::Transform;
using engine::VirtualCamera;

namespace {

// Moves its object along a path of game time, from its own clock, so every frame rate samples the
// same path at the moments its frames end.
struct PathMover : engine::Behaviour {
  std::function<void(Transform&, double)> path;
  double t = 0.0;
  void Update() override {
    // The clock runs even while there is no path, so one assigned later starts from the time
    // already passed, not from zero.
    t += Time::deltaTime();
    if (path) path(transform(), t);
  }
};

// From the vector part of the turn between them: acos of a dot product loses small angles.
float AngleDegrees(const glm::quat& a, const glm::quat& b) {
  const glm::quat d = glm::inverse(glm::normalize(a)) * glm::normalize(b);
  // Just below 1 a float steps by about 6e-8, which acos would turn into some 0.04 degrees of
  // doubled angle, close to the tolerances used below. The absolute value of w makes q and -q,
  // which are the same rotation, give zero.
  return glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(d.x, d.y, d.z)), std::abs(d.w)));
}

struct Rig {
  Transform* car;
  PathMover* mover;
  VirtualCamera* camera;
};

// One transform is both followed and looked at. Forward is +z, so the offset means 3 m up and 7 m
// behind. The mover has no path yet, so the car stays where a test puts it.
Rig MakeRig(glm::vec3 damping, float rotationDamping) {
  GameObject* car = GameObject::Create("Car");
  auto* mover = car->AddComponent<PathMover>();
  auto* camera = GameObject::Create("ChaseCamera")->AddComponent<VirtualCamera>();
  camera->follow = &car->transform();
  camera->lookAt = &car->transform();
  camera->followOffset = {0.0f, 3.0f, -7.0f};
  camera->positionDamping = damping;
  camera->rotationDamping = rotationDamping;
  return {&car->transform(), mover, camera};
}

glm::vec3 LookDirection(const VirtualCamera& camera, const Transform& target) {
  return glm::normalize(target.position() - camera.position());
}

}  // namespace

TEST(VirtualCamera, SnapsFirstThenTrailsAMovingTargetAndSettlesWhenItStops) {
  Runtime runtime;
  Rig rig = MakeRig(glm::vec3(0.3f), 0.2f);
  rig.car->SetPosition({5.0f, 0.0f, 40.0f});
  runtime.RunFrames(1);
  // The car's (5, 0, 40) plus the offset (0, 3, -7) is (5, 3, 33).
  EXPECT_LT(glm::distance(rig.camera->position(), glm::vec3(5.0f, 3.0f, 33.0f)), 1e-5f)
      << "the first pose is the target's, not a glide from the origin";

  // 10 m/s forward: a first-order lag of 0.3 s trails by speed times time constant.
  rig.mover->path = [](Transform& t, double time) { t.SetPosition({5.0f, 0.0f, 40.0f + 10.0f * float(time)}); };
  // Three seconds are ten time constants, so the lag has come within 3 * e^-10, about 0.0001 m, of
  // its final 3 m.
  runtime.RunFrames(180);
  const glm::vec3 wanted = rig.car->position() + glm::vec3(0.0f, 3.0f, -7.0f);
  EXPECT_NEAR(wanted.z - rig.camera->position().z, 3.0f, 0.01f);
  EXPECT_NEAR(rig.camera->position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(rig.camera->position().y, 3.0f, 1e-4f);
  EXPECT_GT(glm::dot(rig.camera->forward(), LookDirection(*rig.camera, *rig.car)), 0.999f)
      << "it keeps the car in view while trailing";

  // Without a path the mover no longer writes the position, which the respawn below relies on too.
  rig.mover->path = nullptr;
  runtime.RunFrames(180);  // ten time constants
  EXPECT_LT(glm::distance(rig.camera->position(), rig.car->position() + glm::vec3(0.0f, 3.0f, -7.0f)), 1e-3f);
  EXPECT_LT(AngleDegrees(rig.camera->rotation(), glm::quatLookAtLH(LookDirection(*rig.camera, *rig.car), {0, 1, 0})), 0.05f);

  // A respawn far away: damping would glide across the map, a snap cuts there.
  rig.camera->positionDamping = glm::vec3(5.0f);
  rig.car->SetPosition({-300.0f, 10.0f, 0.0f});
  runtime.RunFrames(1);
  // The jump is over 300 m and one frame of 5 s damping covers only about 1/300 of it.
  // SnapToTarget then has to act at once, as no further frame is run before the check.
  EXPECT_GT(glm::distance(rig.camera->position(), glm::vec3(-300.0f, 13.0f, -7.0f)), 100.0f);
  rig.camera->SnapToTarget();
  EXPECT_LT(glm::distance(rig.camera->position(), glm::vec3(-300.0f, 13.0f, -7.0f)), 1e-4f);
}

TEST(VirtualCamera, WithoutDampingSitsAtTheOffsetInTheTargetsSpaceAndLooksAtTheTarget) {
  Runtime runtime;
  Rig rig = MakeRig(glm::vec3(0.0f), 0.0f);
  GameObject* beacon = GameObject::Create("Beacon");
  beacon->transform().SetPosition({0.0f, 2.0f, 0.0f});
  rig.camera->lookAt = &beacon->transform();
  // Circles the beacon, turning as it goes.
  rig.mover->path = [](Transform& t, double time) {
    // The heading is this angle plus 90 degrees, the tangent of the circle: at a = 0 the car
    // stands at (0, 0, 30) facing +x, so the camera belongs at (-7, 3, 30). An offset applied in
    // world space would give (0, 3, 23) and fail.
    const float a = 0.8f * float(time);
    t.SetPosition({30.0f * std::sin(a), 0.0f, 30.0f * std::cos(a)});
    t.SetEulerAngles({0.0f, glm::degrees(a) + 90.0f, 0.0f});
  };
  for (int frame = 0; frame < 90; ++frame) {
    runtime.RunFrames(1);
    const glm::vec3 expected = rig.car->position() + rig.car->rotation() * glm::vec3(0.0f, 3.0f, -7.0f);
    ASSERT_LT(glm::distance(rig.camera->position(), expected), 1e-4f) << "frame " << frame;
    ASSERT_GT(glm::dot(rig.camera->forward(), LookDirection(*rig.camera, beacon->transform())), 0.99999f) << "frame " << frame;
    // Looking at the beacon leaves roll open, so an upside-down camera would pass the check above.
    ASSERT_GT(rig.camera->up().y, 0.0f) << "frame " << frame;
  }
}

TEST(VirtualCamera, TheSameSecondsGiveTheSamePoseAtAnyFrameRate) {
  // A car weaving along a road and turning with it, the camera damped and shaking.
  auto weave = [](Transform& t, double time) {
    const float z = 15.0f * float(time);
    const float x = 6.0f * std::sin(0.9f * float(time));
    t.SetPosition({x, 0.5f * std::sin(2.0f * float(time)), z});
    // The yaw follows the velocity: x changes by 6 * 0.9 = 5.4 times the cosine and z by 15 each
    // second, which makes about 20 degrees at the start.
    t.SetEulerAngles({0.0f, glm::degrees(std::atan2(5.4f * std::cos(0.9f * float(time)), 15.0f)), 0.0f});
  };
  struct Pose {
    glm::vec3 position;
    glm::quat rotation;
  };
  // Each run has its own Runtime, gone before the next begins, and returns the pose by value so
  // that nothing refers to the rig afterwards. 3 * fps frames of 1/fps are three seconds at any
  // rate.
  auto run = [&](int fps, float gain) {
    Runtime runtime;
    Rig rig = MakeRig({0.15f, 0.4f, 0.6f}, 0.25f);
    rig.camera->amplitudeGain = gain;
    rig.mover->path = weave;
    runtime.RunFrames(3 * fps, 1.0 / fps);
    return Pose{rig.camera->position(), rig.camera->rotation()};
  };
  for (float gain : {0.0f, 1.0f}) {
    // 60 frames a second is the reference, and 120 gets half the tolerance of 30. Gain 1 repeats
    // the comparison with the shake on, which therefore has to depend on seconds and not on the
    // number of frames.
    const Pose at30 = run(30, gain), at60 = run(60, gain), at120 = run(120, gain);
    EXPECT_LT(glm::distance(at30.position, at60.position), 0.02f) << "gain " << gain;
    EXPECT_LT(glm::distance(at120.position, at60.position), 0.01f) << "gain " << gain;
    EXPECT_LT(AngleDegrees(at30.rotation, at60.rotation), 0.1f) << "gain " << gain;
    EXPECT_LT(AngleDegrees(at120.rotation, at60.rotation), 0.05f) << "gain " << gain;
  }
}

TEST(VirtualCamera, ShakesOnlyWithGainAndAsMuchAsTheGainSays) {
  Runtime runtime;
  // Twins on the same seed and one on another: the shake replays, and rigs do not shake in step.
  VirtualCamera* cameras[3];
  for (int i = 0; i < 3; ++i) {
    GameObject* object = GameObject::Create("Camera");
    object->transform().SetPosition({0.0f, 2.0f, -10.0f});
    cameras[i] = object->AddComponent<VirtualCamera>();
    cameras[i]->noiseSeed = i < 2 ? 7 : 8;
  }
  runtime.RunFrames(1);
  // Taken at the default gain, so the exact zeros below hold only if that gain does not shake.
  const glm::vec3 restPosition = cameras[0]->position();
  const glm::quat restRotation = cameras[0]->rotation();

  // Largest turn and shift from the rest pose over two seconds at each gain.
  auto shakeOver2s = [&](float gain) {
    // The gain stays set after the call and time runs on, so each call measures a later two
    // seconds.
    for (VirtualCamera* c : cameras) c->amplitudeGain = gain;
    float turn = 0.0f, shift = 0.0f, apart = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
      runtime.RunFrames(1);
      turn = std::max(turn, AngleDegrees(cameras[0]->rotation(), restRotation));
      shift = std::max(shift, glm::distance(cameras[0]->position(), restPosition));
      EXPECT_EQ(cameras[0]->rotation(), cameras[1]->rotation());
      apart = std::max(apart, AngleDegrees(cameras[0]->rotation(), cameras[2]->rotation()));
    }
    return std::array<float, 3>{turn, shift, apart};
  };
  const auto still = shakeOver2s(0.0f);
  EXPECT_EQ(still[0], 0.0f);
  EXPECT_EQ(still[1], 0.0f);
  const auto one = shakeOver2s(1.0f);
  EXPECT_GT(one[0], 0.5f);
  EXPECT_LT(one[0], 3.0f) << "within the amplitudes of pitch, yaw and roll";
  EXPECT_GT(one[1], 0.01f);
  EXPECT_GT(one[2], 0.3f) << "another seed shakes differently";
  const auto two = shakeOver2s(2.0f);
  // The two peaks come from different stretches of time, so the ratio may miss 2 by up to 0.3.
  EXPECT_NEAR(two[0] / one[0], 2.0f, 0.3f);
  EXPECT_NEAR(two[1] / one[1], 2.0f, 0.3f);

  // The explosion is over: back to the steady view at once.
  const auto after = shakeOver2s(0.0f);
  // Exactly zero after 240 shaken frames: the shake is laid over the rest pose and leaves nothing
  // behind in it.
  EXPECT_EQ(after[0], 0.0f);
  EXPECT_EQ(after[1], 0.0f);
}

TEST(VirtualCamera, LiveIsTheHighestPriorityAndTheLatestEnabledOfEquals) {
  Runtime runtime;
  EXPECT_EQ(VirtualCamera::Live(), nullptr);
  auto make = [](int priority) {
    auto* c = GameObject::Create("Camera")->AddComponent<VirtualCamera>();
    c->priority = priority;
    return c;
  };
  VirtualCamera* garage = make(10);
  VirtualCamera* chase = make(20);
  VirtualCamera* finish = make(20);
  struct Step {
    std::function<void()> change;
    VirtualCamera* live;
    const char* what;
  };
  // The steps build on each other and cannot be reordered: chase stays disabled after the third
  // and garage sits on an inactive object after the fifth, so disabling finish leaves no rig.
  const Step steps[] = {
      {[] {}, finish, "equal priorities: the later one"},
      {[&] { chase->SetEnabled(false); chase->SetEnabled(true); }, chase, "enabled again, it is the latest"},
      {[&] { chase->SetEnabled(false); }, finish, "a disabled rig is never live"},
      {[&] { garage->priority = 30; }, garage, "priority is read when asked"},
      {[&] { garage->gameObject().SetActive(false); }, finish, "nor a rig on an inactive object"},
      {[&] { finish->SetEnabled(false); }, nullptr, "none left"},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(VirtualCamera::Live(), step.live) << step.what;
  }
}

namespace {

// Moves the car in LateUpdate, as a behaviour that settles its object late in the frame would;
// created before the rig, it runs before the rig's own LateUpdate.
struct LateMover : engine::Behaviour {
  float x = 0.0f;
  void LateUpdate() override { transform().SetPosition({x += 1.0f, 0.0f, 0.0f}); }
};

// Draws nothing: notes where the main camera stands when the frame is drawn.
struct DrawProbe : engine::Subsystem {
  glm::vec3 position{0.0f};
  float fieldOfView = 0.0f;
  void Render() override {
    const engine::Camera* camera = engine::Camera::main();
    position = camera->transform().position();
    fieldOfView = camera->fieldOfView;
  }
};

}  // namespace

TEST(VirtualCamera, PosesTheMainCameraAfterLateUpdateBeforeTheFrameIsDrawnWithOrWithoutAWindow) {
  // Declared before the runtime, so they are destroyed after it and the pointers it was given stay
  // valid for its whole life.
  engine::VirtualCameraSystem cameras;
  DrawProbe probe;
  Runtime runtime;
  runtime.AddSubsystem(&cameras);
  runtime.AddSubsystem(&probe);
  auto* camera = GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
  camera->transform().SetPosition({0.0f, 50.0f, 0.0f});
  runtime.RunFrames(1);
  EXPECT_EQ(probe.position, glm::vec3(0.0f, 50.0f, 0.0f)) << "without a rig the camera keeps its own place";
  EXPECT_EQ(probe.fieldOfView, 60.0f);

  GameObject* car = GameObject::Create("Car");
  car->AddComponent<LateMover>();
  auto* rig = GameObject::Create("ChaseCamera")->AddComponent<VirtualCamera>();
  rig->follow = &car->transform();
  rig->followOffset = {0.0f, 3.0f, -7.0f};
  rig->positionDamping = glm::vec3(0.0f);
  rig->rotationDamping = 0.0f;
  rig->fieldOfView = 45.0f;
  for (int frame = 1; frame <= 3; ++frame) {
    // LateMover leaves the car at x = frame, so a pose taken before LateUpdate would show frame -
    // 1.
    runtime.RunFrames(1);
    // The car's move of this very frame, not the last one's.
    EXPECT_EQ(probe.position, glm::vec3(float(frame), 3.0f, -7.0f)) << "frame " << frame;
    EXPECT_EQ(probe.fieldOfView, 45.0f);
  }
  EXPECT_EQ(camera->transform().position(), rig->position()) << "the pose stays for game code read after the frame";
  rig->SetEnabled(false);
  runtime.RunFrames(1);
  // The car has gone on to x = 4 in this frame, yet the camera still stands at x = 3.
  EXPECT_EQ(probe.position, glm::vec3(3.0f, 3.0f, -7.0f)) << "with no rig live the camera stays where the last one left it";
}
