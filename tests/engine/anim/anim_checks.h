// Shared helpers for the animation tests: a humanoid mesh asset, a figure built on it, and
// comparisons of rotations and matrices.
#pragma once

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include <memory>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/game_object.h"
#include "engine/reflect/json.h"
#include "engine/reflect/read_context.h"
#include "engine/render/humanoid_generator.h"

namespace anim_test {

inline engine::AssetRef<engine::Mesh> HumanoidMesh() {
  engine::MeshData data;
  engine::HumanoidGenerator::Build(1.8f, 6, 0.2f, data);
  return engine::AssetRef<engine::Mesh>("meshes/humanoid", std::make_shared<engine::Mesh>("humanoid", std::move(data)));
}

/// A figure: an object with a skinned humanoid and its skeleton built below it.
inline engine::SkinnedMeshRenderer* Figure(const std::string& name = "Pedestrian") {
  engine::GameObject* object = engine::GameObject::Create(name);
  auto* skin = object->AddComponent<engine::SkinnedMeshRenderer>();
  skin->mesh = HumanoidMesh();
  skin->BuildSkeleton();
  return skin;
}

inline engine::Transform* BoneOf(engine::SkinnedMeshRenderer& skin, const std::string& name) {
  for (const auto& bone : skin.bones)
    if (bone && bone->gameObject().name() == name) return bone.get();
  return nullptr;
}

inline std::shared_ptr<const engine::AnimationClip> ClipFrom(const char* json) {
  engine::ReadContext context("animations/test.json");
  return std::make_shared<engine::AnimationClip>(engine::AnimationClip::Read(engine::AsValue(engine::Json::parse(json)), context));
}

/// The angle in degrees between two rotations.
inline float AngleBetween(const glm::quat& a, const glm::quat& b) {
  const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
  return glm::degrees(2.0f * std::acos(d));
}

inline void ExpectMatrixNear(const glm::mat4& actual, const glm::mat4& expected, float tolerance, const std::string& what) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(actual[c][r], expected[c][r], tolerance) << what << " [" << c << "][" << r << "]";
}

}  // namespace anim_test
