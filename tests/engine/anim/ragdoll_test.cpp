// The ragdoll: activated mid-stride it starts from the figure's pose, falls under gravity onto the
// ground, and the bones follow the limbs from then on; the dead lying on the ground go to sleep.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

#include <string>
#include <vector>

#include "anim_checks.h"
#include "engine/anim/animator.h"
#include "engine/anim/ragdoll.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

using engine::GameObject;
using engine::Ragdoll;
using engine::Rigidbody;
using engine::Transform;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct LimbSpec {
  const char* bone;
  const char* parent;  // the limb it hangs from, null for the root limb
  glm::vec3 center;
  float radius;
  float height;
  int direction;
};

// Hips, chest and both legs: enough of a body to show a fall and a bent knee.
const LimbSpec kLimbs[] = {
    {"hips", nullptr, {0, 0, 0}, 0.12f, 0.34f, 0},
    {"chest", "hips", {0, 0.1f, 0}, 0.15f, 0.45f, 1},
    {"upper_leg_l", "hips", {0, -0.21f, 0}, 0.08f, 0.5f, 1},
    {"lower_leg_l", "upper_leg_l", {0, -0.23f, 0}, 0.065f, 0.5f, 1},
    {"upper_leg_r", "hips", {0, -0.21f, 0}, 0.08f, 0.5f, 1},
    {"lower_leg_r", "upper_leg_r", {0, -0.23f, 0}, 0.065f, 0.5f, 1},
};

struct Walker {
  engine::SkinnedMeshRenderer* skin = nullptr;
  engine::Animator* animator = nullptr;
  GameObject* colliders = nullptr;
  Ragdoll* ragdoll = nullptr;
};

// The limbs lie on a layer of their own, as the game's do, apart from the ground's.
constexpr int kLimbLayer = 11;

// A walking figure with its ragdoll laid out in the bind pose, as the template data has it.
Walker MakeWalker(const glm::vec3& at = glm::vec3(0.0f)) {
  Walker w;
  w.skin = anim_test::Figure("Walker");
  GameObject& root = w.skin->gameObject();
  root.transform().SetPosition(at);
  w.animator = root.AddComponent<engine::Animator>();
  engine::AnimatorState walk;
  walk.name = "walk";
  walk.clip = engine::ClipRef::Procedural("walk");
  walk.stride = 1.4f;
  w.animator->states.push_back(walk);

  w.colliders = GameObject::Create("colliders", &root.transform());
  w.colliders->SetActive(false);
  w.ragdoll = w.colliders->AddComponent<Ragdoll>();
  std::vector<std::pair<std::string, Rigidbody*>> made;
  for (const LimbSpec& spec : kLimbs) {
    Transform* bone = anim_test::BoneOf(*w.skin, spec.bone);
    GameObject* limb = GameObject::Create(spec.bone, &w.colliders->transform());
    limb->SetLayer(kLimbLayer);
    limb->transform().SetPositionAndRotation(bone->position(), bone->rotation());
    auto* body = limb->AddComponent<Rigidbody>();
    body->mass = 5.0f;
    body->sleepThreshold = 0.4f;
    auto* shape = limb->AddComponent<engine::CapsuleCollider>();
    shape->center = spec.center;
    shape->radius = spec.radius;
    shape->height = spec.height;
    shape->direction = spec.direction;
    if (spec.parent != nullptr) {
      auto* joint = limb->AddComponent<engine::CharacterJoint>();
      joint->axis = glm::vec3(0, spec.center.y < 0 ? -1.0f : 1.0f, 0);
      joint->swingAxis = glm::vec3(0, 0, 1);
      for (const auto& [name, parentBody] : made)
        if (name == spec.parent) joint->connectedBody = parentBody;
    }
    made.emplace_back(spec.bone, body);
    w.ragdoll->limbs.push_back({engine::Ref<Rigidbody>(body), engine::Ref<Transform>(bone)});
  }
  return w;
}

}  // namespace

TEST(Ragdoll, ActivatedMidStrideItFallsFromThePoseAndTheBonesFollowTheLimbs) {
  engine::Runtime runtime;
  runtime.time().fixedDeltaTime = 0.02f;
  engine::PhysicsWorld world;
  runtime.AddSubsystem(&world);
  GameObject* ground = GameObject::Create("Ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};

  Walker w = MakeWalker();
  runtime.RunFrames(25, kFrame);
  Transform* knee = anim_test::BoneOf(*w.skin, "lower_leg_l");
  Transform* hips = anim_test::BoneOf(*w.skin, "hips");
  // Mid-stride: the leg is swung well away from the T-pose.
  Transform* thigh = anim_test::BoneOf(*w.skin, "upper_leg_l");
  ASSERT_GT(anim_test::AngleBetween(thigh->localRotation(), glm::quat(1, 0, 0, 0)), 10.0f);
  const glm::quat kneeAtDeath = knee->rotation();
  const glm::vec3 kneeAt = knee->position();
  const float hipsHeight = hips->position().y;

  // As a dying figure does it: the ragdoll on, then the animator gone.
  w.colliders->SetActive(true);
  engine::Object::Destroy(w.animator);
  const Transform& kneeLimb = w.ragdoll->limbs[3].body->transform();
  EXPECT_LT(glm::distance(kneeLimb.position(), kneeAt), 1e-4f);
  EXPECT_LT(anim_test::AngleBetween(kneeLimb.rotation(), kneeAtDeath), 0.01f);

  runtime.RunFrames(1, kFrame);
  // The first steps start from the pose, not from the T-pose.
  EXPECT_LT(glm::distance(knee->position(), kneeAt), 0.05f);
  EXPECT_LT(anim_test::AngleBetween(knee->rotation(), kneeAtDeath), 5.0f);

  runtime.RunFrames(120, kFrame);
  // Fallen: the hips lie near the ground and have come to rest.
  EXPECT_LT(hips->position().y, 0.4f);
  EXPECT_LT(hips->position().y, hipsHeight - 0.5f);
  EXPECT_GT(hips->position().y, -0.05f) << "fell through the ground";
  EXPECT_LT(glm::length(w.ragdoll->limbs[0].body->velocity()), 0.5f);
  // Each bone stands where its limb is.
  for (const engine::RagdollLimb& limb : w.ragdoll->limbs) {
    const Transform& body = limb.body->transform();
    EXPECT_LT(glm::distance(limb.bone->position(), body.position()), 1e-4f) << limb.bone->gameObject().name();
    EXPECT_LT(anim_test::AngleBetween(limb.bone->rotation(), body.rotation()), 0.01f) << limb.bone->gameObject().name();
  }
  // Bones without a limb ride along with their parents: the foot stays at the end of the shin.
  Transform* foot = anim_test::BoneOf(*w.skin, "foot_l");
  EXPECT_NEAR(glm::distance(foot->position(), knee->position()), glm::length(foot->localPosition()), 1e-4f);
  runtime.RemoveSubsystem(&world);
}

TEST(Ragdoll, APushSendsTheWholeBodyAwayFromThePointAsOne) {
  engine::Runtime runtime;
  runtime.time().fixedDeltaTime = 0.02f;
  engine::PhysicsWorld world;
  runtime.AddSubsystem(&world);
  Walker w = MakeWalker();
  runtime.RunFrames(5, kFrame);
  w.colliders->SetActive(true);
  engine::Object::Destroy(w.animator);
  const glm::vec3 start = anim_test::BoneOf(*w.skin, "hips")->position();
  // 30 kg of limbs, 150 N s: about 5 m/s for the body, less with the falloff.
  w.ragdoll->AddExplosionForce(150.0f, start - glm::vec3(0, 0, 1.0f), 5.0f);
  runtime.RunFrames(2, kFrame);
  float slowest = 1e9f, fastest = 0.0f;
  for (const engine::RagdollLimb& limb : w.ragdoll->limbs) {
    slowest = std::min(slowest, limb.body->velocity().z);
    fastest = std::max(fastest, limb.body->velocity().z);
  }
  EXPECT_GT(slowest, 1.5f);
  EXPECT_LT(fastest, 6.0f);
  runtime.RunFrames(15, kFrame);
  const glm::vec3 now = anim_test::BoneOf(*w.skin, "hips")->position();
  EXPECT_GT(now.z - start.z, 0.8f) << "pushed along +Z, away from the point behind it";
  runtime.RemoveSubsystem(&world);
}

namespace {

// Kills the figure as the game does: the ragdoll on, the animator gone.
void Die(Walker& w) {
  w.colliders->SetActive(true);
  engine::Object::Destroy(w.animator);
}

struct RagdollWorld {
  RagdollWorld() {
    runtime.time().fixedDeltaTime = 0.02f;
    runtime.AddSubsystem(&world);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {80, 1, 80};
  }
  ~RagdollWorld() {
    Ragdoll::SetAwakeLimit(0);
    Ragdoll::SetFocus(nullptr);
    runtime.RemoveSubsystem(&world);
  }
  engine::Runtime runtime;
  engine::PhysicsWorld world;
};

}  // namespace

TEST(Ragdoll, ABodyLyingStillSleepsWholeWithItsBonesInPlaceAndAPushWakesIt) {
  RagdollWorld scene;
  Walker w = MakeWalker();
  scene.runtime.RunFrames(5, kFrame);
  Die(w);
  scene.runtime.RunFrames(30, kFrame);
  EXPECT_FALSE(w.ragdoll->IsSleeping()) << "still falling";
  // Fallen and lain still for half a second: every limb sleeps at once, well before Bullet's own
  // two seconds, and the bones stand where the limbs came to rest.
  scene.runtime.RunFrames(90, kFrame);
  ASSERT_TRUE(w.ragdoll->IsSleeping());
  scene.runtime.RunFrames(2, kFrame);
  for (const engine::RagdollLimb& limb : w.ragdoll->limbs)
    EXPECT_LT(glm::distance(limb.bone->position(), limb.body->transform().position()), 1e-4f);
  const glm::vec3 lying = anim_test::BoneOf(*w.skin, "hips")->position();

  w.ragdoll->AddExplosionForce(150.0f, lying - glm::vec3(0, 0, 1.0f), 5.0f);
  scene.runtime.RunFrames(10, kFrame);
  EXPECT_FALSE(w.ragdoll->IsSleeping());
  EXPECT_GT(anim_test::BoneOf(*w.skin, "hips")->position().z, lying.z + 0.2f) << "the bones follow again";
}

TEST(Ragdoll, BeyondTheAwakeLimitANewcomerSleepsTheStillestOnTheGroundNeverOneInTheAir) {
  RagdollWorld scene;
  Ragdoll::SetAwakeLimit(2);
  Walker lying = MakeWalker({0, 0, 0});
  Walker sliding = MakeWalker({6, 0, 0});
  Walker high = MakeWalker({-6, 30, 0});
  Walker newcomer = MakeWalker({12, 0, 0});
  // Only the limit sleeps them.
  for (Walker* w : {&lying, &sliding, &high, &newcomer}) w->ragdoll->restTime = w->ragdoll->settleTime = 0.0f;
  scene.runtime.RunFrames(5, kFrame);
  Die(lying);
  Die(sliding);
  scene.runtime.RunFrames(50, kFrame);
  ASSERT_FALSE(lying.ragdoll->IsSleeping());
  for (const engine::RagdollLimb& limb : sliding.ragdoll->limbs) limb.body->SetVelocity({3, 0, 0});
  scene.runtime.RunFrames(1, kFrame);
  // Three moving: the one still in the air is the stillest of all, and is left alone; the one
  // lying there sleeps, the sliding one moves on.
  Die(high);
  EXPECT_TRUE(lying.ragdoll->IsSleeping());
  EXPECT_FALSE(sliding.ragdoll->IsSleeping());
  scene.runtime.RunFrames(1, kFrame);
  // A fourth: the sliding one is on the ground now and is stopped; the falling one falls on.
  Die(newcomer);
  EXPECT_TRUE(sliding.ragdoll->IsSleeping());
  const float height = anim_test::BoneOf(*high.skin, "hips")->position().y;
  scene.runtime.RunFrames(40, kFrame);
  EXPECT_FALSE(high.ragdoll->IsSleeping());
  EXPECT_LT(anim_test::BoneOf(*high.skin, "hips")->position().y, height - 0.5f);
  EXPECT_FALSE(newcomer.ragdoll->IsSleeping());
}

TEST(Ragdoll, OnTheGroundItSleepsOnceItHasBeenDownItsSettleTimeAndAtOnceFarBehindTheFocus) {
  RagdollWorld scene;
  // No rest rule: the body stands for one whose limbs never keep still.
  Walker shaking = MakeWalker({0, 0, 0});
  shaking.ragdoll->restTime = 0.0f;
  shaking.ragdoll->settleTime = 2.0f;
  shaking.ragdoll->sleepBehind = 0.0f;
  scene.runtime.RunFrames(5, kFrame);
  Die(shaking);
  scene.runtime.RunFrames(108, kFrame);
  EXPECT_FALSE(shaking.ragdoll->IsSleeping()) << "1.8 s down";
  scene.runtime.RunFrames(18, kFrame);
  EXPECT_TRUE(shaking.ragdoll->IsSleeping()) << "2.1 s down, well before Bullet's own two seconds of lying still";
  // Rammed where it lies, it is thrown anew and has its whole settle time again.
  const glm::vec3 lying = anim_test::BoneOf(*shaking.skin, "hips")->position();
  shaking.ragdoll->AddExplosionForce(60.0f, lying - glm::vec3(0, 0, 1.0f), 5.0f);
  scene.runtime.RunFrames(30, kFrame);
  EXPECT_FALSE(shaking.ragdoll->IsSleeping());

  // The focus (a car driving along +z) at z = 0: one body 20 m behind it, one 20 m ahead, one
  // 20 m behind but high in the air.
  GameObject* car = GameObject::Create("Car");
  Ragdoll::SetFocus(&car->transform());
  Walker behind = MakeWalker({20, 0, -20});
  Walker ahead = MakeWalker({-20, 0, 20});
  Walker aloft = MakeWalker({40, 30, -20});
  for (Walker* w : {&behind, &ahead, &aloft}) {
    w->ragdoll->restTime = 0.0f;
    w->ragdoll->settleTime = 0.0f;
    w->ragdoll->sleepBehind = 10.0f;
  }
  scene.runtime.RunFrames(5, kFrame);
  for (Walker* w : {&behind, &ahead, &aloft}) Die(*w);
  scene.runtime.RunFrames(60, kFrame);
  EXPECT_TRUE(behind.ragdoll->IsSleeping()) << "down behind the car";
  EXPECT_FALSE(ahead.ragdoll->IsSleeping()) << "the player sees it fall";
  EXPECT_FALSE(aloft.ragdoll->IsSleeping()) << "one in the air falls on";
  const float height = anim_test::BoneOf(*aloft.skin, "hips")->position().y;
  scene.runtime.RunFrames(20, kFrame);
  EXPECT_LT(anim_test::BoneOf(*aloft.skin, "hips")->position().y, height - 0.5f);
}
