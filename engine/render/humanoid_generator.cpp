#include "engine/render/humanoid_generator.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "engine/render/box_generator.h"
#include "engine/render/capsule_generator.h"
#include "engine/render/mesh_params.h"

namespace engine {
namespace {

// Proportions of a 1.8 m adult; everything scales with the height asked for.
constexpr float kReference = 1.8f;

struct Joint {
  const char* name;
  int parent;
  glm::vec3 at;  // in the mesh, for the reference height
};

// Sides: left is -X.
const Joint kJoints[] = {
    {"hips", -1, {0.0f, 0.95f, 0.0f}},        {"spine", 0, {0.0f, 1.05f, 0.0f}},
    {"chest", 1, {0.0f, 1.25f, 0.0f}},        {"neck", 2, {0.0f, 1.50f, 0.0f}},
    {"head", 3, {0.0f, 1.58f, 0.0f}},         {"upper_arm_l", 2, {-0.19f, 1.45f, 0.0f}},
    {"lower_arm_l", 5, {-0.47f, 1.45f, 0.0f}}, {"hand_l", 6, {-0.73f, 1.45f, 0.0f}},
    {"upper_arm_r", 2, {0.19f, 1.45f, 0.0f}},  {"lower_arm_r", 8, {0.47f, 1.45f, 0.0f}},
    {"hand_r", 9, {0.73f, 1.45f, 0.0f}},       {"upper_leg_l", 0, {-0.1f, 0.92f, 0.0f}},
    {"lower_leg_l", 11, {-0.1f, 0.50f, 0.0f}}, {"foot_l", 12, {-0.1f, 0.08f, 0.0f}},
    {"upper_leg_r", 0, {0.1f, 0.92f, 0.0f}},   {"lower_leg_r", 14, {0.1f, 0.50f, 0.0f}},
    {"foot_r", 15, {0.1f, 0.08f, 0.0f}},
};

// What a part is dressed in.
enum class Cover { Skin, Shirt, Trousers, Shoes };

struct Part {
  int bone;
  int child;       // the bone its far end blends into, -1 for none
  glm::vec3 from;  // the part's axis, for the blending
  glm::vec3 to;
  bool capsule;
  glm::vec3 size;  // box size, or (radius, 0, 0) for a capsule along the axis
  glm::vec3 centre;
  Cover cover;
};

// The hip joints' height: below it the legs stretch, above it the body rides up with them.
constexpr float kHipLine = 0.92f;
constexpr float kShoulder = 0.19f;
constexpr int kHead = 4;
constexpr int kFirstArmBone = 5;
constexpr int kFirstLegBone = 11;

bool IsArm(int bone) { return bone >= kFirstArmBone && bone < kFirstLegBone; }
bool IsLeg(int bone) { return bone >= kFirstLegBone; }

// A point of the reference figure moved to the figure's build: a bulkier body sets its shoulders
// and hips further apart so the limbs stay outside the wider chest, longer legs lift the body.
glm::vec3 Reshape(glm::vec3 p, int bone, const HumanoidGenerator::Figure& figure) {
  if (IsArm(bone)) p.x += (p.x < 0.0f ? -1.0f : 1.0f) * kShoulder * (figure.bulk - 1.0f);
  if (IsLeg(bone)) p.x *= figure.bulk;
  p.y = p.y <= kHipLine ? p.y * figure.legs : p.y + kHipLine * (figure.legs - 1.0f);
  return p;
}

std::vector<Part> Parts(const HumanoidGenerator::Figure& figure) {
  const Cover upperArm = figure.sleeves >= 1 ? Cover::Shirt : Cover::Skin;
  const Cover forearm = figure.sleeves >= 2 ? Cover::Shirt : Cover::Skin;
  const Cover shin = figure.shorts ? Cover::Skin : Cover::Trousers;
  std::vector<Part> parts = {
      {0, 1, {0, 0.85f, 0}, {0, 1.05f, 0}, false, {0.34f, 0.2f, 0.2f}, {0, 0.95f, 0}, Cover::Trousers},
      {1, 2, {0, 1.05f, 0}, {0, 1.25f, 0}, false, {0.30f, 0.2f, 0.18f}, {0, 1.15f, 0}, Cover::Shirt},
      {2, 3, {0, 1.25f, 0}, {0, 1.50f, 0}, false, {0.40f, 0.25f, 0.22f}, {0, 1.375f, 0}, Cover::Shirt},
      {3, 4, {0, 1.50f, 0}, {0, 1.58f, 0}, true, {0.05f, 0, 0}, {}, Cover::Skin},
      // Capsules reach half a radius past both ends of their axis: the head's top is at 1.80.
      {4, -1, {0, 1.58f, 0}, {0, 1.75f, 0}, true, {0.1f, 0, 0}, {}, Cover::Skin},
  };
  for (int side = 0; side < 2; ++side) {
    const float s = side == 0 ? -1.0f : 1.0f;
    const int arm = side == 0 ? 5 : 8;
    const int leg = side == 0 ? 11 : 14;
    parts.push_back({arm, arm + 1, {s * 0.19f, 1.45f, 0}, {s * 0.47f, 1.45f, 0}, true, {0.05f, 0, 0}, {}, upperArm});
    parts.push_back({arm + 1, arm + 2, {s * 0.47f, 1.45f, 0}, {s * 0.73f, 1.45f, 0}, true, {0.045f, 0, 0}, {}, forearm});
    parts.push_back({arm + 2, -1, {s * 0.73f, 1.45f, 0}, {s * 0.89f, 1.45f, 0}, false, {0.16f, 0.05f, 0.09f}, {s * 0.81f, 1.45f, 0}, Cover::Skin});
    parts.push_back({leg, leg + 1, {s * 0.1f, 0.92f, 0}, {s * 0.1f, 0.50f, 0}, true, {0.075f, 0, 0}, {}, Cover::Trousers});
    parts.push_back({leg + 1, leg + 2, {s * 0.1f, 0.50f, 0}, {s * 0.1f, 0.08f, 0}, true, {0.06f, 0, 0}, {}, shin});
    parts.push_back({leg + 2, -1, {s * 0.1f, 0.08f, 0}, {s * 0.1f, 0.04f, 0.18f}, false, {0.1f, 0.09f, 0.24f}, {s * 0.1f, 0.045f, 0.06f}, Cover::Shoes});
  }
  for (Part& part : parts) {
    part.from = Reshape(part.from, part.bone, figure);
    part.to = Reshape(part.to, part.bone, figure);
    part.centre = Reshape(part.centre, part.bone, figure);
    // Girth only: a box keeps its height, a capsule its length; the head keeps its size, so the
    // height asked for stays the top of the head.
    if (part.bone != kHead) part.size.x *= figure.bulk;
    if (!part.capsule && !IsLeg(part.bone)) part.size.z *= figure.bulk;
    if (!part.capsule && IsArm(part.bone)) part.size.y *= figure.bulk;
  }
  return parts;
}

glm::vec4 Colour(Cover cover, const HumanoidGenerator::Figure& figure) {
  switch (cover) {
    case Cover::Skin: return figure.skin;
    case Cover::Shirt: return figure.shirt;
    case Cover::Trousers: return figure.trousers;
    case Cover::Shoes: return figure.shoes;
  }
  return figure.skin;
}

// The rotation taking +Y onto `direction` (unit).
glm::quat FromUp(const glm::vec3& direction) {
  const glm::vec3 up(0, 1, 0);
  const float c = glm::dot(up, direction);
  if (c > 0.9999f) return glm::quat(1, 0, 0, 0);
  if (c < -0.9999f) return glm::angleAxis(glm::pi<float>(), glm::vec3(1, 0, 0));
  return glm::angleAxis(std::acos(c), glm::normalize(glm::cross(up, direction)));
}

}  // namespace

void HumanoidGenerator::Generate(const Json& params, MeshData& out, ReadContext& context) {
  MeshParams p("the 'humanoid' generator", params, context);
  Figure figure;
  figure.height = p.Float("height", 1.8f, 0.05f, 100.0f);
  figure.segments = p.Int("segments", 8, 3, 64);
  figure.rings = p.Int("rings", 3, 1, 16);
  figure.blend = p.Float("blend", 0.2f, 0.0f, 0.5f);
  figure.bulk = p.Float("bulk", 1.0f, 0.5f, 2.0f);
  figure.legs = p.Float("legs", 1.0f, 0.6f, 1.6f);
  figure.painted = p.Has("skin") || p.Has("shirt") || p.Has("trousers") || p.Has("shoes");
  figure.skin = p.Color("skin", figure.skin);
  figure.shirt = p.Color("shirt", figure.shirt);
  figure.trousers = p.Color("trousers", figure.trousers);
  figure.shoes = p.Color("shoes", figure.shoes);
  figure.sleeves = p.Int("sleeves", figure.sleeves, 0, 2);
  figure.shorts = p.Bool("shorts", figure.shorts);
  p.Finish();
  Build(figure, out);
}

void HumanoidGenerator::Build(float height, int segments, float blend, MeshData& out) {
  Figure figure;
  figure.height = height;
  figure.segments = segments;
  figure.blend = blend;
  Build(figure, out);
}

void HumanoidGenerator::Build(const Figure& figure, MeshData& out) {
  // The head's top rises with the legs, and the height asked for is feet to the top of the head.
  const float k = figure.height / (kReference + kHipLine * (figure.legs - 1.0f));
  const int segments = figure.segments;
  const float blend = figure.blend;
  MeshData body;
  for (int i = 0; i < int(std::size(kJoints)); ++i) {
    const Joint& joint = kJoints[i];
    MeshBone bone;
    bone.name = joint.name;
    bone.parent = joint.parent;
    const glm::vec3 at = Reshape(joint.at, i, figure);
    bone.position = (joint.parent < 0 ? at : at - Reshape(kJoints[joint.parent].at, joint.parent, figure)) * k;
    body.bones.push_back(bone);
  }
  for (const Part& part : Parts(figure)) {
    MeshData shape;
    MeshBuilder builder(shape);
    const glm::vec3 axis = part.to - part.from;
    if (part.capsule) {
      const float radius = part.size.x * k;
      // A little longer than the bone, so neighbouring parts overlap at the joint.
      const float length = glm::length(axis) * k + radius;
      // A capsule no longer than its two caps would have a body of no height; a thick neck gets a
      // short one instead.
      CapsuleGenerator::Build(radius, std::max(length, 2.2f * radius), segments, figure.rings, builder);
      MeshBuilder::Transform(shape, FromUp(glm::normalize(axis)), (part.from + part.to) * 0.5f * k);
    } else {
      BoxGenerator::Build(part.size * k, builder);
      MeshBuilder::Transform(shape, glm::quat(1, 0, 0, 0), part.centre * k);
    }
    const int parent = kJoints[part.bone].parent;
    for (const glm::vec3& p : shape.positions) {
      const float t = std::clamp(glm::dot(p - part.from * k, axis * k) / glm::dot(axis * k, axis * k), 0.0f, 1.0f);
      float toParent = 0.0f, toChild = 0.0f;
      if (blend > 0.0f && parent >= 0 && t < blend) toParent = 0.5f * (1.0f - t / blend);
      if (blend > 0.0f && part.child >= 0 && t > 1.0f - blend) toChild = 0.5f * (t - (1.0f - blend)) / blend;
      shape.boneIndices.emplace_back(part.bone, std::max(parent, 0), std::max(part.child, 0), 0);
      shape.boneWeights.emplace_back(1.0f - toParent - toChild, toParent, toChild, 0.0f);
    }
    if (figure.painted) MeshBuilder::Paint(shape, Colour(part.cover, figure));
    if (body.positions.empty()) {
      const std::vector<MeshBone> bones = std::move(body.bones);
      body = std::move(shape);
      body.bones = bones;
    } else {
      body.Append(shape);
    }
  }
  MeshBuilder::Merge(out, body);
}

}  // namespace engine
