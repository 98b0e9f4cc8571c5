// The animator: choosing a state by the parameter, cross-fading between states, freezing when
// disabled, leaving the bones alone when removed, and the clip names its states may use.
#include <gtest/gtest.h>

#include "anim_checks.h"
#include "engine/anim/animator.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/reflect/load_error.h"
#include "engine/reflect/type_registry.h"

using engine::Animator;
using engine::AnimatorState;
using engine::ClipRef;
using engine::GameObject;
using engine::Runtime;
using engine::SkinnedMeshRenderer;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Two still poses far apart, so where the arm is tells which one shows and how much of it.
const char* kArmDown = R"({"length": 1, "bones": {"upper_arm_l": [{"time": 0, "rotation": [0, 0, 90]}]}})";
// Moves the hips as well as the arm, while the other clip has no hips track. The position is an
// offset from the bind pose, not an absolute place: the cross-fade test expects the hips to end at
// their bind height minus 0.5.
const char* kArmForward = R"({"length": 1, "bones": {"upper_arm_l": [{"time": 0, "rotation": [0, 90, 0]}],
                             "hips": [{"time": 0, "rotation": [0, 0, 0], "position": [0, -0.5, 0]}]}})";

// Must match the rotation written in kArmDown: the clip gives degrees per axis, so [0, 0, 90] is a
// quarter turn about Z. Change one and the other has to follow.
glm::quat ArmDown() { return glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)); }
glm::quat ArmForward() { return glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)); }

AnimatorState State(const std::string& name, ClipRef clip, int value) {
  AnimatorState state;
  state.name = name;
  state.clip = std::move(clip);
  state.parameterValue = value;
  return state;
}

struct Rig {
  SkinnedMeshRenderer* skin = nullptr;
  Animator* animator = nullptr;
  engine::Transform* arm = nullptr;
  engine::Transform* hips = nullptr;
};

// Call it with a Runtime already alive, as each test here does. The 0.2 s blend time is 12 frames
// of 1/60 s, and the frame counts in the fade tests rest on that. State 0 answers to value 0 and
// state 1 to value 1, so index and parameter value agree.
Rig MakeRig() {
  Rig rig;
  rig.skin = anim_test::Figure();
  rig.animator = rig.skin->gameObject().AddComponent<Animator>();
  rig.animator->blendTime = 0.2f;
  rig.animator->states.push_back(State("Down", ClipRef("down", anim_test::ClipFrom(kArmDown)), 0));
  rig.animator->states.push_back(State("Forward", ClipRef("forward", anim_test::ClipFrom(kArmForward)), 1));
  rig.arm = anim_test::BoneOf(*rig.skin, "upper_arm_l");
  rig.hips = anim_test::BoneOf(*rig.skin, "hips");
  return rig;
}

}  // namespace

TEST(Animator, TheFirstStatePlaysAtOnce) {
  Runtime runtime;
  Rig rig = MakeRig();
  runtime.RunFrames(1, kFrame);
  ASSERT_NE(rig.animator->currentState(), nullptr);
  EXPECT_EQ(rig.animator->currentState()->name, "Down");
  EXPECT_LT(anim_test::AngleBetween(rig.arm->localRotation(), ArmDown()), 0.01f);
  // Full weight after a single frame: the first state has nothing to fade from, so the blend time
  // does not apply to it.
  EXPECT_FLOAT_EQ(rig.animator->blendWeight(), 1.0f);
}

TEST(Animator, AStateChangeCrossFadesOverTheBlendTime) {
  Runtime runtime;
  Rig rig = MakeRig();
  // Taken before the first frame, while no clip has touched the hips yet, so this is the bind
  // position the offset is measured from.
  const glm::vec3 hipsBind = rig.hips->localPosition();
  runtime.RunFrames(10, kFrame);
  rig.animator->SetInteger("State", 1);
  EXPECT_EQ(rig.animator->GetInteger("State"), 1);

  // Each frame of the fade brings the arm closer to the new pose and never overshoots.
  const float total = anim_test::AngleBetween(ArmDown(), ArmForward());
  // The poses are quarter turns about Z and Y, whose quaternions have a dot product of 0.5, so
  // they lie 120 degrees apart. Starting from that total makes the first pass check that the fade
  // has already begun.
  float last = total;
  for (int frame = 1; frame <= 12; ++frame) {
    runtime.RunFrames(1, kFrame);
    const float left = anim_test::AngleBetween(rig.arm->localRotation(), ArmForward());
    // The weight grows linearly with time: frame 3 is 0.05 s of 0.2 s, a weight of 0.25, which
    // leaves 90 of the 120 degrees. The cap keeps rounding on frame 12 from taking it above 1.
    const float expectedWeight = std::min(1.0f, float(frame * kFrame) / 0.2f);
    EXPECT_LT(left, last + 1e-3f) << "frame " << frame;
    EXPECT_NEAR(left, total * (1.0f - expectedWeight), 0.1f) << "frame " << frame;
    last = left;
  }
  EXPECT_EQ(rig.animator->currentState()->name, "Forward");
  EXPECT_FLOAT_EQ(rig.animator->blendWeight(), 1.0f);
  EXPECT_LT(anim_test::AngleBetween(rig.arm->localRotation(), ArmForward()), 0.01f);
  // The root offset fades in with the rest.
  EXPECT_NEAR(rig.hips->localPosition().y, hipsBind.y - 0.5f, 1e-4f);
}

TEST(Animator, AChangeMidFadeStartsFromWhereTheBonesAre) {
  Runtime runtime;
  Rig rig = MakeRig();
  runtime.RunFrames(5, kFrame);
  rig.animator->SetInteger("State", 1);
  // Six frames are 0.1 s of the 0.2 s fade, so the arm is about 60 degrees from either pose and
  // clears both 20 degree bounds below.
  runtime.RunFrames(6, kFrame);  // half way
  const glm::quat midway = rig.arm->localRotation();
  EXPECT_GT(anim_test::AngleBetween(midway, ArmDown()), 20.0f);
  EXPECT_GT(anim_test::AngleBetween(midway, ArmForward()), 20.0f);
  rig.animator->SetInteger("State", 0);
  // With 60 degrees to go back over 12 frames, one frame turns the arm by about 5 degrees, inside
  // the 13.5 allowed below. Restarting from either full pose would show as a jump of about 60.
  runtime.RunFrames(1, kFrame);
  // One frame into the new fade the arm has hardly moved from the half-way pose: no jump.
  EXPECT_LT(anim_test::AngleBetween(rig.arm->localRotation(), midway), 0.15f * 90.0f);
  // Together with the frame above that makes 13, one more than the 12 the new fade takes.
  runtime.RunFrames(12, kFrame);
  EXPECT_LT(anim_test::AngleBetween(rig.arm->localRotation(), ArmDown()), 0.01f);
}

TEST(Animator, TheParameterNameIsAField) {
  Runtime runtime;
  Rig rig = MakeRig();
  rig.animator->parameterName = "Mood";
  // Without a blend time a change shows in full on the next frame, so the single frame after
  // SetState is enough to reach the new pose.
  rig.animator->blendTime = 0.0f;
  rig.animator->SetInteger("State", 1);  // not the animator's parameter any more
  runtime.RunFrames(2, kFrame);
  EXPECT_EQ(rig.animator->currentState()->name, "Down");
  // SetState writes to whichever parameter parameterName names, which is why the value can be read
  // back under "Mood".
  rig.animator->SetState(1);
  EXPECT_EQ(rig.animator->GetInteger("Mood"), 1);
  runtime.RunFrames(1, kFrame);
  EXPECT_EQ(rig.animator->currentState()->name, "Forward");
  EXPECT_LT(anim_test::AngleBetween(rig.arm->localRotation(), ArmForward()), 0.01f);
}

TEST(Animator, DisablingFreezesThePose) {
  Runtime runtime;
  Rig rig = MakeRig();
  runtime.RunFrames(3, kFrame);
  rig.animator->SetInteger("State", 1);
  // Four of the fade's 12 frames, so the pose is frozen a third of the way through. Had the fade
  // gone on while disabled, the 60 frames below would have finished it and changed both arm and
  // hips.
  runtime.RunFrames(4, kFrame);
  rig.animator->SetEnabled(false);
  const glm::quat frozen = rig.arm->localRotation();
  const glm::vec3 frozenHips = rig.hips->localPosition();
  runtime.RunFrames(60, kFrame);
  // Compared exactly, without a tolerance: a disabled animator must not write to the bones at all,
  // not even nearly the same values.
  EXPECT_EQ(rig.arm->localRotation(), frozen);
  EXPECT_EQ(rig.hips->localPosition(), frozenHips);
  // Enabled again it carries on from there.
  rig.animator->SetEnabled(true);
  runtime.RunFrames(30, kFrame);
  EXPECT_LT(anim_test::AngleBetween(rig.arm->localRotation(), ArmForward()), 0.01f);
}

TEST(Animator, DestroyingItLeavesTheBonesWhereTheyWere) {
  Runtime runtime;
  Rig rig = MakeRig();
  // A walk replaces the still pose so that the bones are in motion when the animator goes; the
  // swapped clip must be in place before the state is chosen.
  rig.animator->states[1].clip = ClipRef::Procedural("walk");
  runtime.RunFrames(3, kFrame);
  rig.animator->SetInteger("State", 1);
  // Longer than the 12-frame fade, so the walk is at full weight when the animator is destroyed.
  runtime.RunFrames(20, kFrame);
  engine::Object::Destroy(rig.animator);
  runtime.RunFrames(1, kFrame);
  ASSERT_EQ(rig.skin->gameObject().GetComponent<Animator>(), nullptr);
  // The snapshot is taken once the component is known to be gone, so anything that moves a bone
  // later cannot be the animator's last pose.
  std::vector<std::pair<glm::quat, glm::vec3>> before;
  for (const auto& bone : rig.skin->bones) before.emplace_back(bone->localRotation(), bone->localPosition());
  // Mid-stride, not snapped back to the T-pose.
  engine::Transform* leg = anim_test::BoneOf(*rig.skin, "upper_leg_l");
  EXPECT_GT(anim_test::AngleBetween(leg->localRotation(), glm::quat(1, 0, 0, 0)), 5.0f);
  runtime.RunFrames(30, kFrame);
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(rig.skin->bones[i]->localRotation(), before[i].first) << rig.skin->bones[i]->gameObject().name();
    EXPECT_EQ(rig.skin->bones[i]->localPosition(), before[i].second) << rig.skin->bones[i]->gameObject().name();
  }
}

// The bone is found by name two levels below the animator. The clip holds only a rotation for it,
// so its own position must survive, and the pole, which the clip does not name, must stay
// unturned.
TEST(Animator, WithoutASkinnedMeshItMovesTheTransformsBelowItByName) {
  Runtime runtime;
  GameObject* root = GameObject::Create("Flag");
  GameObject* pole = GameObject::Create("pole", &root->transform());
  GameObject* arm = GameObject::Create("upper_arm_l", &pole->transform());
  arm->transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
  auto* animator = root->AddComponent<Animator>();
  animator->states.push_back(State("Down", ClipRef("down", anim_test::ClipFrom(kArmDown)), 0));
  runtime.RunFrames(1, kFrame);
  EXPECT_LT(anim_test::AngleBetween(arm->transform().localRotation(), ArmDown()), 0.01f);
  EXPECT_EQ(arm->transform().localPosition(), glm::vec3(0.0f, 2.0f, 0.0f));
  EXPECT_EQ(pole->transform().localRotation(), glm::quat(1, 0, 0, 0));
}

TEST(Animator, NoStateForTheValueHoldsThePose) {
  Runtime runtime;
  Rig rig = MakeRig();
  runtime.RunFrames(2, kFrame);
  // Neither state has the value 7, so the current state stays what it was instead of becoming null
  // or falling back to another.
  rig.animator->SetInteger("State", 7);
  runtime.RunFrames(20, kFrame);
  EXPECT_EQ(rig.animator->currentState()->name, "Down");
  EXPECT_LT(anim_test::AngleBetween(rig.arm->localRotation(), ArmDown()), 0.01f);
}

TEST(Animator, ProceduralStatesMoveTheFigureAndRunAtTheirSpeed) {
  Runtime runtime;
  Rig rig = MakeRig();
  rig.animator->states = {State("Walk", ClipRef::Procedural("walk"), 0)};
  rig.animator->states[0].speed = 2.0f;
  engine::Transform* leg = anim_test::BoneOf(*rig.skin, "upper_leg_l");
  // A walking leg swings back through its rest pose, so one sample could catch it near zero; the
  // widest angle over the whole second is checked instead.
  float widest = 0.0f;
  for (int i = 0; i < 60; ++i) {
    runtime.RunFrames(1, kFrame);
    widest = std::max(widest, anim_test::AngleBetween(leg->localRotation(), glm::quat(1, 0, 0, 0)));
  }
  EXPECT_GT(widest, 15.0f);
  // State time runs at the state's speed: 60 frames of 1/60 s at speed 2 make 2 seconds.
  EXPECT_NEAR(rig.animator->stateTime(), 2.0f, 1e-3f);
}

TEST(Animator, StatesReadFromFilesAndUnknownClipNamesAreErrorsAtTheField) {
  Runtime runtime;
  const engine::TypeInfo* info = engine::TypeRegistry::Find("Animator");
  ASSERT_NE(info, nullptr);
  GameObject* object = GameObject::Create("Reader");
  auto* animator = object->AddComponent<Animator>();
  {
    engine::ReadContext context("scenes/Main.json");
    info->ReadFields(engine::AsValue(engine::Json::parse(R"({"blendTime": 0.3, "states": [
        {"name": "Idle", "clip": "idle", "parameterValue": 0},
        {"name": "Run", "clip": "run", "parameterValue": 2, "speed": 1.5, "stride": 1.2, "armSwing": 0.8}]})")),
                     animator, context);
    // Runs the work that reading put off; it comes before the checks so that they see the finished
    // states.
    context.RunDeferred();
  }
  ASSERT_EQ(animator->states.size(), 2u);
  EXPECT_FLOAT_EQ(animator->blendTime, 0.3f);
  ASSERT_TRUE(animator->states[1].clip);
  EXPECT_EQ(animator->states[1].clip->proceduralName(), "run");
  EXPECT_EQ(animator->states[1].clip.name(), "run");
  EXPECT_EQ(animator->states[1].parameterValue, 2);
  EXPECT_FLOAT_EQ(animator->states[1].stride, 1.2f);

  engine::ReadContext context("scenes/Main.json");
  try {
    // The first state is valid and the second misspells its clip, so the error has to come from
    // within the list. It must be thrown by the read itself, since the deferred work is not run
    // here.
    info->ReadFields(engine::AsValue(engine::Json::parse(R"({"states": [{"name": "Idle", "clip": "idle"}, {"name": "Walk", "clip": "wlak"}]})")),
                     animator, context);
    FAIL() << "an unknown clip name was accepted";
  } catch (const engine::LoadError& error) {
    EXPECT_EQ(error.file(), "scenes/Main.json");
    EXPECT_NE(error.field().find("clip"), std::string::npos) << error.field();
    EXPECT_NE(error.field().find("states"), std::string::npos) << error.field();
    EXPECT_NE(error.message().find("wlak"), std::string::npos) << error.message();
    EXPECT_NE(error.message().find("walk"), std::string::npos) << "lists the known names: " << error.message();
  }
}

// Far from the car a figure is posed less often, catching up by the time it skipped, so its clip
// runs at the same speed; without a focus, or near it, every frame.
TEST(Animator, FarFiguresArePosedLessOftenButKeepTheirClipsPace) {
  struct Case {
    const char* what;
    float distance;  // from the focus; negative: no focus
    int every;
  };
  const std::vector<Case> cases = {
      {"no focus", -1.0f, 1}, {"near", 10.0f, 1}, {"mid", 50.0f, 2}, {"far", 150.0f, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Runtime runtime;
    GameObject* focus = GameObject::Create("Car");
    // The focus is static and outlives each round's Runtime, so every case sets it, to null when
    // there is none, and clears it at the end before the focus object's Runtime goes.
    Animator::SetDetailFocus(c.distance >= 0.0f ? &focus->transform() : nullptr);
    Rig rig = MakeRig();
    // The focus stands at the origin, so the x coordinate is the distance. The negative value that
    // marks "no focus" is clamped to 0.
    rig.skin->transform().SetPosition(glm::vec3(std::max(c.distance, 0.0f), 0.0f, 0.0f));
    EXPECT_EQ(rig.animator->framesPerPose(), c.every);
    int posings = 0;
    float last = -1.0f;
    for (int frame = 0; frame < 40; ++frame) {
      runtime.RunFrames(1, kFrame);
      // State time moves on only when the figure is posed, so a changed value counts as one
      // posing. Starting from -1, which it cannot equal, makes the first reading count too.
      if (rig.animator->stateTime() != last) ++posings;
      last = rig.animator->stateTime();
    }
    EXPECT_NEAR(posings, 40 / c.every, 1) << "staggered, the first posing may come on any of its frames";
    // After 40 frames the time should be about 0.667 s, but a figure posed every fourth frame may
    // be up to four frames, 0.067 s, behind, so the tolerance grows with the interval.
    EXPECT_NEAR(rig.animator->stateTime(), 40 * kFrame, c.every * kFrame + 1e-4) << "the skipped time is caught up";
    Animator::SetDetailFocus(nullptr);
  }
}
