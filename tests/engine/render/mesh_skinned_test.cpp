// The humanoid's skeleton and skin, and the car body's wheel points and wells.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/reflect/read_context.h"
#include "engine/render/car_body_generator.h"
#include "engine/render/humanoid_generator.h"
#include "mesh_checks.h"

namespace {

using engine::MeshData;

MeshData Humanoid(float height, float blend) {
  MeshData mesh;
  engine::HumanoidGenerator::Build(height, 8, blend, mesh);
  return mesh;
}

glm::vec3 BoneInMesh(const MeshData& mesh, int bone) {
  glm::vec3 at(0.0f);
  for (; bone >= 0; bone = mesh.bones[std::size_t(bone)].parent) at += mesh.bones[std::size_t(bone)].position;
  return at;
}

int BoneNamed(const MeshData& mesh, const std::string& name) {
  for (std::size_t i = 0; i < mesh.bones.size(); ++i)
    if (mesh.bones[i].name == name) return int(i);
  return -1;
}

TEST(HumanoidMesh, HasTheWholeSkeletonWithParentsFirst) {
  const MeshData mesh = Humanoid(1.8f, 0.2f);
  const std::map<std::string, std::string> parents = {
      {"hips", ""},          {"spine", "hips"},           {"chest", "spine"},          {"neck", "chest"},
      {"head", "neck"},      {"upper_arm_l", "chest"},    {"lower_arm_l", "upper_arm_l"}, {"hand_l", "lower_arm_l"},
      {"upper_arm_r", "chest"}, {"lower_arm_r", "upper_arm_r"}, {"hand_r", "lower_arm_r"}, {"upper_leg_l", "hips"},
      {"lower_leg_l", "upper_leg_l"}, {"foot_l", "lower_leg_l"}, {"upper_leg_r", "hips"}, {"lower_leg_r", "upper_leg_r"},
      {"foot_r", "lower_leg_r"}};
  ASSERT_EQ(mesh.bones.size(), parents.size());
  for (std::size_t i = 0; i < mesh.bones.size(); ++i) {
    const engine::MeshBone& bone = mesh.bones[i];
    ASSERT_TRUE(parents.count(bone.name)) << bone.name;
    EXPECT_LT(bone.parent, int(i)) << bone.name;
    EXPECT_EQ(bone.parent < 0 ? std::string() : mesh.bones[std::size_t(bone.parent)].name, parents.at(bone.name));
  }
  // Left is -X; the head is on top, the feet at the bottom.
  EXPECT_LT(BoneInMesh(mesh, BoneNamed(mesh, "hand_l")).x, -0.5f);
  EXPECT_GT(BoneInMesh(mesh, BoneNamed(mesh, "hand_r")).x, 0.5f);
  EXPECT_GT(BoneInMesh(mesh, BoneNamed(mesh, "head")).y, 1.5f);
  EXPECT_LT(BoneInMesh(mesh, BoneNamed(mesh, "foot_l")).y, 0.2f);
}

struct SkinCase {
  float height;
  float blend;
};

class HumanoidSkin : public testing::TestWithParam<SkinCase> {};

TEST_P(HumanoidSkin, WeightsSumToOneOverValidBones) {
  const MeshData mesh = Humanoid(GetParam().height, GetParam().blend);
  mesh_test::ExpectConsistent(mesh);
  ASSERT_EQ(mesh.boneWeights.size(), mesh.vertexCount());
  int blended = 0;
  for (std::size_t v = 0; v < mesh.vertexCount(); ++v) {
    const glm::vec4& w = mesh.boneWeights[v];
    EXPECT_NEAR(w.x + w.y + w.z + w.w, 1.0f, 1e-5f) << "vertex " << v;
    int used = 0;
    for (int k = 0; k < 4; ++k) {
      ASSERT_GE(w[k], 0.0f);
      ASSERT_GE(mesh.boneIndices[v][k], 0);
      ASSERT_LT(mesh.boneIndices[v][k], int(mesh.bones.size()));
      used += w[k] > 0.0f;
    }
    EXPECT_GE(std::max({w.x, w.y, w.z, w.w}), 0.5f - 1e-5f);  // its own bone leads
    blended += used > 1;
  }
  if (GetParam().blend > 0.0f) {
    EXPECT_GT(blended, 100);
  } else {
    EXPECT_EQ(blended, 0);
  }
}

TEST_P(HumanoidSkin, EachVertexFollowsTheBoneOfItsPlace) {
  // A vertex out at the left fingertips belongs to the left hand, one at the top of the head to
  // the head.
  const MeshData mesh = Humanoid(GetParam().height, GetParam().blend);
  const int handL = BoneNamed(mesh, "hand_l");
  const int head = BoneNamed(mesh, "head");
  for (std::size_t v = 0; v < mesh.vertexCount(); ++v) {
    const glm::vec3 p = mesh.positions[v] / GetParam().height;
    if (p.x < -0.48f) {
      EXPECT_EQ(mesh.boneIndices[v].x, handL);
    }
    if (p.y > 0.97f) {
      EXPECT_EQ(mesh.boneIndices[v].x, head);
    }
  }
}

const SkinCase kSkins[] = {{1.8f, 0.2f}, {0.6f, 0.5f}, {2.1f, 0.0f}};
INSTANTIATE_TEST_SUITE_P(Figures, HumanoidSkin, testing::ValuesIn(kSkins));

struct CarCase {
  const char* name;
  const char* params;
  float wheelRadius;
  float wheelbase;
  float track;
};

class CarBody : public testing::TestWithParam<CarCase> {};

TEST_P(CarBody, ReportsItsWheelsAndLeavesThemRoom) {
  const CarCase& c = GetParam();
  engine::ReadContext context("meshes/car.json");
  MeshData mesh;
  engine::CarBodyGenerator::Generate(engine::Json::parse(c.params), mesh, context);
  mesh_test::ExpectConsistent(mesh);
  ASSERT_EQ(mesh.colors.size(), mesh.vertexCount());
  ASSERT_EQ(mesh.bones.size(), 4u);
  const char* names[] = {"wheel_front_left", "wheel_front_right", "wheel_rear_left", "wheel_rear_right"};
  for (const char* name : names) {
    const int bone = BoneNamed(mesh, name);
    ASSERT_GE(bone, 0) << name;
    const glm::vec3 at = mesh.bones[std::size_t(bone)].position;
    const bool left = std::string(name).find("left") != std::string::npos;
    const bool frontWheel = std::string(name).find("front") != std::string::npos;
    EXPECT_NEAR(at.x, (left ? -0.5f : 0.5f) * c.track, 1e-5f) << name;
    EXPECT_NEAR(at.y, c.wheelRadius, 1e-5f) << name;
    EXPECT_NEAR(at.z, (frontWheel ? 0.5f : -0.5f) * c.wheelbase, 1e-5f) << name;
    // Seen from the side, no part of the body reaches into the wheel's circle.
    for (const glm::vec3& p : mesh.positions)
      ASSERT_GE(glm::distance(glm::vec2(p.z, p.y), glm::vec2(at.z, at.y)), c.wheelRadius) << name;
  }
}

const CarCase kCars[] = {
    {"Sedan", R"({})", 0.33f, 2.7f, 1.55f},
    {"Hatch", R"({"length": 3.9, "wheelbase": 2.4, "trunk": 0.05, "roof": 0.4, "wheelRadius": 0.3, "track": 1.4})", 0.3f,
     2.4f, 1.4f},
    {"FlatWells", R"({"wells": "flat", "wheelRadius": 0.36})", 0.36f, 2.7f, 1.55f},
};
INSTANTIATE_TEST_SUITE_P(Cars, CarBody, testing::ValuesIn(kCars),
                         [](const testing::TestParamInfo<CarCase>& info) { return std::string(info.param.name); });

}  // namespace
