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

// A figure's build and clothes, from a mesh file's parameters.
struct BuildCase {
  const char* name;
  const char* params;
  float height;
  // How far the hands reach, out from the middle, against the plain figure of the same height.
  float reach;
};

class HumanoidBuild : public testing::TestWithParam<BuildCase> {};

MeshData Generated(const char* params) {
  engine::ReadContext context("meshes/figure.json");
  MeshData mesh;
  engine::HumanoidGenerator::Generate(engine::Json::parse(params), mesh, context);
  return mesh;
}

float Extent(const MeshData& mesh, int axis, bool top) {
  float best = top ? -1e9f : 1e9f;
  for (const glm::vec3& p : mesh.positions) best = top ? std::max(best, p[axis]) : std::min(best, p[axis]);
  return best;
}

TEST_P(HumanoidBuild, StandsOnItsFeetAtItsHeightWithItsSkeletonInsideIt) {
  const BuildCase& c = GetParam();
  const MeshData mesh = Generated(c.params);
  mesh_test::ExpectConsistent(mesh);
  // Whatever the build, the feet are on the ground and the head's top is the height asked for.
  EXPECT_NEAR(Extent(mesh, 1, false), 0.0f, 0.02f);
  EXPECT_NEAR(Extent(mesh, 1, true), c.height, 0.01f * c.height);
  const MeshData plain = Humanoid(c.height, 0.2f);
  EXPECT_NEAR(Extent(mesh, 0, true) / Extent(plain, 0, true), c.reach, 0.02f);
  // Each joint lies inside the figure's outline: the hips between the legs' tops, the head under its top.
  const float hips = BoneInMesh(mesh, BoneNamed(mesh, "hips")).y;
  const float knee = BoneInMesh(mesh, BoneNamed(mesh, "lower_leg_l")).y;
  EXPECT_GT(hips, knee);
  EXPECT_LT(BoneInMesh(mesh, BoneNamed(mesh, "head")).y, c.height);
  EXPECT_GT(BoneInMesh(mesh, BoneNamed(mesh, "foot_r")).y, 0.0f);
  EXPECT_LT(BoneInMesh(mesh, BoneNamed(mesh, "hand_r")).x, Extent(mesh, 0, true));
}

// A bulky figure's shoulders and hands are wider; long legs leave less of the height to the
// body, so the arms are shorter (and short legs the other way round).
const BuildCase kBuilds[] = {
    {"Plain", R"({"height": 1.8})", 1.8f, 1.0f},
    {"Bulky", R"({"height": 2.35, "bulk": 1.6})", 2.35f, 1.182f},
    {"LongLegs", R"({"height": 1.95, "bulk": 0.85, "legs": 1.3})", 1.95f, 0.828f},
    {"ShortLegs", R"({"height": 1.2, "legs": 0.7})", 1.2f, 1.181f},
    {"FarFigure", R"({"height": 1.8, "segments": 3, "rings": 1})", 1.8f, 1.0f},
};
INSTANTIATE_TEST_SUITE_P(Figures, HumanoidBuild, testing::ValuesIn(kBuilds),
                         [](const testing::TestParamInfo<BuildCase>& info) { return std::string(info.param.name); });

// The far figure of a crowd: the same bones where the near one has them, so one pose drives both,
// on under a third of the triangles.
TEST(HumanoidMesh, AFarFigureKeepsTheSkeletonOnAFractionOfTheTriangles) {
  const MeshData nearFigure = Generated(R"({"height": 1.78, "segments": 5, "bulk": 1.2})");
  const MeshData farFigure = Generated(R"({"height": 1.78, "segments": 3, "rings": 1, "bulk": 1.2})");
  mesh_test::ExpectConsistent(farFigure);
  ASSERT_EQ(farFigure.bones.size(), nearFigure.bones.size());
  for (std::size_t i = 0; i < nearFigure.bones.size(); ++i) {
    EXPECT_EQ(farFigure.bones[i].name, nearFigure.bones[i].name);
    EXPECT_EQ(farFigure.bones[i].parent, nearFigure.bones[i].parent);
    EXPECT_LT(glm::distance(farFigure.bones[i].position, nearFigure.bones[i].position), 1e-5f) << nearFigure.bones[i].name;
  }
  EXPECT_LT(farFigure.indices.size() * 3, nearFigure.indices.size());
  EXPECT_GT(farFigure.indices.size(), 0u);
}

TEST(HumanoidClothes, EachPartWearsItsColourAndAnUndressedFigureNone) {
  EXPECT_TRUE(Humanoid(1.8f, 0.2f).colors.empty());
  const MeshData mesh = Generated(R"({"skin": [0, 1, 0], "shirt": [1, 0, 0], "trousers": [0, 0, 1], "shoes": [0, 0, 0],
                                      "sleeves": 1, "shorts": true})");
  ASSERT_EQ(mesh.colors.size(), mesh.vertexCount());
  struct Place {
    const char* bone;
    glm::vec4 colour;
  };
  const glm::vec4 skin(0, 1, 0, 1), shirt(1, 0, 0, 1), trousers(0, 0, 1, 1), shoes(0, 0, 0, 1);
  // Short sleeves and shorts: the forearms and the shins are bare.
  const Place places[] = {{"head", skin},         {"chest", shirt},          {"upper_arm_l", shirt},
                          {"lower_arm_r", skin},  {"hand_l", skin},          {"hips", trousers},
                          {"upper_leg_r", trousers}, {"lower_leg_l", skin},  {"foot_r", shoes}};
  for (const Place& place : places) {
    const int bone = BoneNamed(mesh, place.bone);
    int seen = 0;
    for (std::size_t v = 0; v < mesh.vertexCount(); ++v) {
      if (mesh.boneIndices[v].x != bone) continue;
      EXPECT_EQ(mesh.colors[v], place.colour) << place.bone << " vertex " << v;
      ++seen;
    }
    EXPECT_GT(seen, 0) << place.bone;
  }
}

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
