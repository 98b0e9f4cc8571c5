#include "engine/render/humanoid_generator.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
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

struct Part {
  int bone;
  int child;       // the bone its far end blends into, -1 for none
  glm::vec3 from;  // the part's axis, for the blending
  glm::vec3 to;
  bool capsule;
  glm::vec3 size;  // box size, or (radius, 0, 0) for a capsule along the axis
  glm::vec3 centre;
};

std::vector<Part> Parts() {
  std::vector<Part> parts = {
      {0, 1, {0, 0.85f, 0}, {0, 1.05f, 0}, false, {0.34f, 0.2f, 0.2f}, {0, 0.95f, 0}},
      {1, 2, {0, 1.05f, 0}, {0, 1.25f, 0}, false, {0.30f, 0.2f, 0.18f}, {0, 1.15f, 0}},
      {2, 3, {0, 1.25f, 0}, {0, 1.50f, 0}, false, {0.40f, 0.25f, 0.22f}, {0, 1.375f, 0}},
      {3, 4, {0, 1.50f, 0}, {0, 1.58f, 0}, true, {0.05f, 0, 0}, {}},
      // Capsules reach half a radius past both ends of their axis: the head's top is at 1.80.
      {4, -1, {0, 1.58f, 0}, {0, 1.75f, 0}, true, {0.1f, 0, 0}, {}},
  };
  for (int side = 0; side < 2; ++side) {
    const float s = side == 0 ? -1.0f : 1.0f;
    const int arm = side == 0 ? 5 : 8;
    const int leg = side == 0 ? 11 : 14;
    parts.push_back({arm, arm + 1, {s * 0.19f, 1.45f, 0}, {s * 0.47f, 1.45f, 0}, true, {0.05f, 0, 0}, {}});
    parts.push_back({arm + 1, arm + 2, {s * 0.47f, 1.45f, 0}, {s * 0.73f, 1.45f, 0}, true, {0.045f, 0, 0}, {}});
    parts.push_back({arm + 2, -1, {s * 0.73f, 1.45f, 0}, {s * 0.89f, 1.45f, 0}, false, {0.16f, 0.05f, 0.09f}, {s * 0.81f, 1.45f, 0}});
    parts.push_back({leg, leg + 1, {s * 0.1f, 0.92f, 0}, {s * 0.1f, 0.50f, 0}, true, {0.075f, 0, 0}, {}});
    parts.push_back({leg + 1, leg + 2, {s * 0.1f, 0.50f, 0}, {s * 0.1f, 0.08f, 0}, true, {0.06f, 0, 0}, {}});
    parts.push_back({leg + 2, -1, {s * 0.1f, 0.08f, 0}, {s * 0.1f, 0.04f, 0.18f}, false, {0.1f, 0.09f, 0.24f}, {s * 0.1f, 0.045f, 0.06f}});
  }
  return parts;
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
  const float height = p.Float("height", 1.8f, 0.05f, 100.0f);
  const int segments = p.Int("segments", 8, 3, 64);
  const float blend = p.Float("blend", 0.2f, 0.0f, 0.5f);
  p.Finish();
  Build(height, segments, blend, out);
}

void HumanoidGenerator::Build(float height, int segments, float blend, MeshData& out) {
  const float k = height / kReference;
  MeshData body;
  for (const Joint& joint : kJoints) {
    MeshBone bone;
    bone.name = joint.name;
    bone.parent = joint.parent;
    bone.position = (joint.parent < 0 ? joint.at : joint.at - kJoints[joint.parent].at) * k;
    body.bones.push_back(bone);
  }
  for (const Part& part : Parts()) {
    MeshData shape;
    MeshBuilder builder(shape);
    const glm::vec3 axis = part.to - part.from;
    if (part.capsule) {
      const float radius = part.size.x * k;
      // A little longer than the bone, so neighbouring parts overlap at the joint.
      const float length = glm::length(axis) * k + radius;
      CapsuleGenerator::Build(radius, std::max(length, 2.0f * radius), segments, 3, builder);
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
