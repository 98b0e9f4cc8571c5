// Clips: keyframed clip files as assets and how they interpolate, loop and hold, and the built-in
// procedural motions.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "anim_checks.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/clip_ref.h"
#include "engine/core/transform.h"
#include "engine/reflect/asset_registry.h"
#include "engine/reflect/load_error.h"

using engine::AnimationClip;
using engine::AnimationPose;
using engine::ClipShape;

namespace {

// A content directory on disk that lasts as long as the object. The process id in its name keeps
// test processes running at the same time apart, but two objects alive in one process would share
// the directory, and the first destroyed would delete the other's files.
class TempContent {
 public:
  TempContent() {
    root_ = std::filesystem::temp_directory_path() / ("vornhaul-anim-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "animations");
  }
  ~TempContent() {
    // The error_code overload reports a failed removal instead of throwing; an exception leaving a
    // destructor would end the whole test run.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  // The stream is a temporary, so the file is flushed and closed before the call returns and can
  // be loaded at once. Only "animations" exists below the root; a path in another folder would
  // write nothing and raise no error here.
  void Write(const std::string& relative, const std::string& text) const { std::ofstream(root_ / relative) << text; }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

// The arm's keys stand in reverse time order, so the loader has to sort them, and they end at 1 s
// in a 2 s clip, which leaves a stretch where the last key must hold.
const char* kWave = R"({
  "length": 2,
  "looping": true,
  "bones": {
    "upper_arm_r": [
      {"time": 1, "rotation": [0, 0, 90]},
      {"time": 0, "rotation": [0, 0, 0]}
    ],
    "hips": [
      {"time": 0, "position": [0, 0, 0]},
      {"time": 2, "position": [0, -0.4, 0.2]}
    ]
  }
})";

// Meaningful for turns about Z alone, as in these clips; with other axes mixed in, the Euler Z is
// not the whole angle.
float ZDegrees(const AnimationPose& pose, const std::string& bone) {
  return engine::Transform::QuatToEuler(pose.Get(bone).rotation).z;
}

}  // namespace

TEST(AnimationClip, AClipFileLoadsAsAnAssetAndInterpolates) {
  TempContent content;
  content.Write("animations/wave.json", kWave);
  engine::AssetRegistry assets{engine::ContentDirectory(content.root())};
  std::shared_ptr<const AnimationClip> clip;
  auto loaded = assets.Load<AnimationClip>("animations/wave");
  ASSERT_TRUE(loaded.ok()) << loaded.error().what();
  clip = *loaded;
  EXPECT_FALSE(clip->procedural());
  EXPECT_FLOAT_EQ(clip->length(), 2.0f);
  EXPECT_TRUE(clip->looping());
  ASSERT_EQ(clip->tracks().size(), 2u);

  AnimationPose pose;
  clip->Sample(0.5f, ClipShape{}, pose);
  EXPECT_NEAR(ZDegrees(pose, "upper_arm_r"), 45.0f, 0.01f);  // keys sorted, half way between them
  // 0.5 s is a quarter of the way between the hips' keys at 0 and 2 s: -0.4 / 4 = -0.1 and 0.2 / 4
  // = 0.05.
  EXPECT_NEAR(pose.Get("hips").offset.y, -0.1f, 1e-5f);
  EXPECT_NEAR(pose.Get("hips").offset.z, 0.05f, 1e-5f);
  EXPECT_EQ(pose.Get("hips").rotation, glm::quat(1, 0, 0, 0));  // positions only: no turn
  // Past the last rotation key it holds.
  clip->Sample(1.5f, ClipShape{}, pose);
  EXPECT_NEAR(ZDegrees(pose, "upper_arm_r"), 90.0f, 0.01f);
  // Bones the clip does not name stay at the bind pose.
  EXPECT_EQ(pose.Get("head").rotation, glm::quat(1, 0, 0, 0));
  // Get answers with the bind pose for an absent bone too, so only Has tells "not named" from
  // "named but unturned".
  EXPECT_FALSE(pose.Has(AnimationPose::BoneIndex("head")));
  // Looping wraps the time.
  clip->Sample(2.5f, ClipShape{}, pose);
  // 2.5 s less the 2 s length is 0.5 s, the same 45 degrees as the first sample.
  EXPECT_NEAR(ZDegrees(pose, "upper_arm_r"), 45.0f, 0.01f);

  // A state's clip field reaches the asset by its path.
  engine::ReadContext context("scenes/Main.json");
  // Set before the read, since the reference finds its clip through the context's registry.
  context.assets = &assets;
  engine::ClipRef ref;
  engine::TypeOf<engine::ClipRef>().Read(engine::AsValue(engine::Json("animations/wave")), &ref, context);
  // Comparing pointers shows that the path leads to the instance already loaded, not to a second
  // parse of the file.
  EXPECT_EQ(ref.get(), clip.get());
  EXPECT_EQ(ref.name(), "animations/wave");
}

TEST(AnimationClip, AOneShotClipHoldsItsLastPose) {
  const auto clip = anim_test::ClipFrom(R"({"looping": false, "bones": {"head": [
      {"time": 0, "rotation": [0, 0, 0]}, {"time": 0.5, "rotation": [0, 0, 30]}]}})");
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);  // from the last key when the file gives none
  AnimationPose pose;
  // Wrapping would turn 10 s into 0 s of the 0.5 s clip and give 0 degrees, so 30 can only come
  // from holding.
  clip->Sample(10.0f, ClipShape{}, pose);
  EXPECT_NEAR(ZDegrees(pose, "head"), 30.0f, 0.01f);
}

TEST(AnimationClip, BrokenClipFilesNameTheFieldAtFault) {
  TempContent content;
  content.Write("animations/bad_key.json", R"({"bones": {"head": [{"time": 0, "rotation": [0, 0]}]}})");
  content.Write("animations/no_time.json", R"({"bones": {"head": [{"rotation": [0, 0, 0]}]}})");
  content.Write("animations/extra.json", R"({"lenght": 2})");
  content.Write("animations/endless.json", R"({"length": 1e30})");
  content.Write("animations/late_key.json", R"({"bones": {"head": [{"time": -1, "rotation": [0, 0, 0]}]}})");
  engine::AssetRegistry assets{engine::ContentDirectory(content.root())};
  struct Case {
    const char* path;
    const char* field;
  };
  // A bad value is reported at the value itself, as "bones.head[0].rotation", but a missing time
  // at the key that lacks it, "bones.head[0]".
  for (const Case c : {Case{"animations/bad_key", "bones.head[0].rotation"}, Case{"animations/no_time", "bones.head[0]"},
                       Case{"animations/extra", "lenght"}, Case{"animations/endless", "length"},
                       Case{"animations/late_key", "bones.head[0].time"}}) {
    if (const auto loaded = assets.Load<AnimationClip>(c.path); loaded.ok()) {
      // Not fatal, so the remaining cases still run.
      ADD_FAILURE() << c.path << " loaded";
    } else {
      const engine::LoadError& error = loaded.error();
      EXPECT_EQ(error.file(), std::string(c.path) + ".json");
      EXPECT_EQ(error.field(), c.field) << c.path << ": " << error.what();
    }
  }
}

TEST(AnimationClip, EveryBuiltInMotionMovesTheBodyAndStaysFinite) {
  const std::vector<std::string>& names = AnimationClip::ProceduralNames();
  for (const char* expected : {"idle", "walk", "run", "crawl", "lunge", "attack", "fall", "dance"})
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  // An unknown name yields null, not an error, so callers have to check.
  EXPECT_EQ(AnimationClip::Procedural("moonwalk"), nullptr);
  for (const std::string& name : names) {
    const auto clip = AnimationClip::Procedural(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_TRUE(clip->procedural());
    EXPECT_GT(clip->length(), 0.0f) << name;
    AnimationPose pose;
    clip->Sample(clip->length() * 0.37f, ClipShape{}, pose);
    EXPECT_FALSE(pose.named().empty()) << name;
    for (int bone : pose.named()) {
      const engine::BonePose p = pose.Get(bone);
      // A rotation must be a unit quaternion to turn a bone without distorting it; a NaN component
      // fails this check as well.
      EXPECT_NEAR(glm::length(p.rotation), 1.0f, 1e-4f) << name << " " << AnimationPose::BoneName(bone);
      EXPECT_TRUE(std::isfinite(p.offset.x) && std::isfinite(p.offset.y) && std::isfinite(p.offset.z)) << name;
    }
  }
}

TEST(AnimationClip, WalkingSwingsTheLegsOppositeAndStrideScalesIt) {
  const auto walk = AnimationClip::Procedural("walk");
  AnimationPose pose;
  // A quarter into the cycle the left leg is ahead of the body (its foot towards +Z).
  walk->Sample(0.25f, ClipShape{}, pose);
  // Turning a limb's rest direction, down for the legs and +X for the right arm, gives where it
  // points; the z of the result is its reach forward, negative when behind the body.
  const glm::vec3 down(0, -1, 0);
  const glm::vec3 left = pose.Get("upper_leg_l").rotation * down;
  const glm::vec3 right = pose.Get("upper_leg_r").rotation * down;
  EXPECT_GT(left.z, 0.2f);
  EXPECT_LT(right.z, -0.2f);
  // The right arm swings forward with the left leg.
  const glm::vec3 armRight = pose.Get("upper_arm_r").rotation * glm::vec3(1, 0, 0);
  EXPECT_GT(armRight.z, 0.1f);

  AnimationPose longer;
  // The first shape value scales the stride and the second the arm swing: 1.5 carries the leg
  // further forward, and 0 below leaves the arm with no forward reach.
  walk->Sample(0.25f, ClipShape{1.5f, 1.0f}, longer);
  EXPECT_GT((longer.Get("upper_leg_l").rotation * down).z, left.z + 0.05f);
  AnimationPose stiff;
  walk->Sample(0.25f, ClipShape{1.0f, 0.0f}, stiff);
  EXPECT_NEAR((stiff.Get("upper_arm_r").rotation * glm::vec3(1, 0, 0)).z, 0.0f, 1e-4f);
}

TEST(AnimationPose, BlendMixesBoneByBoneAndFillsInTheBindPose) {
  AnimationPose a;
  AnimationPose b;
  a.Rotate("head", glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0)));
  b.Offset("hips", glm::vec3(0, -1, 0));
  // Each pose names a bone the other lacks, and the missing side counts as the bind pose: the head
  // goes from 40 degrees towards 0, giving 20, and the hips from 0 towards -1, giving -0.5.
  const AnimationPose half = AnimationPose::Blend(a, b, 0.5f);
  EXPECT_NEAR(anim_test::AngleBetween(half.Get("head").rotation, glm::quat(1, 0, 0, 0)), 20.0f, 1e-3f);
  EXPECT_NEAR(half.Get("hips").offset.y, -0.5f, 1e-6f);
  // Unclamped, a weight of 2 would carry the hips on to -2.
  const AnimationPose all = AnimationPose::Blend(a, b, 2.0f);  // clamped
  EXPECT_NEAR(all.Get("hips").offset.y, -1.0f, 1e-6f);
  EXPECT_NEAR(anim_test::AngleBetween(all.Get("head").rotation, glm::quat(1, 0, 0, 0)), 0.0f, 1e-3f);
}
