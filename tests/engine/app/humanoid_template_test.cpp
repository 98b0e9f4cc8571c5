// The humanoid template as the content has it: its skeleton is the mesh's bind pose, every state
// value the horde uses means a clip, and its ragdoll waits switched off with a limb per bone.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <set>

#include "engine/anim/animator.h"
#include "engine/anim/ragdoll.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/content.h"
#include "engine/reflect/template_library.h"
#include "engine/render/mesh.h"

TEST(HumanoidTemplate, SkeletonStatesAndRagdollAgreeWithTheMesh) {
  engine::Runtime runtime;
  std::unique_ptr<engine::Content> contentOwner = *engine::Content::Open(engine::Content::DefaultRoot());
  engine::Content& content = *contentOwner;
  engine::GameObject& humanoid = content.templates().Get("Humanoid");

  auto* skin = humanoid.GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
  ASSERT_NE(skin, nullptr);
  ASSERT_TRUE(skin->mesh);
  const auto& meshBones = skin->mesh->data().bones;
  ASSERT_EQ(skin->bones.size(), meshBones.size());
  for (std::size_t i = 0; i < meshBones.size(); ++i) {
    ASSERT_TRUE(skin->bones[i]) << meshBones[i].name;
    EXPECT_EQ(skin->bones[i]->gameObject().name(), meshBones[i].name);
    EXPECT_LT(glm::distance(skin->bones[i]->localPosition(), meshBones[i].position), 1e-3f) << meshBones[i].name;
  }

  auto* animator = humanoid.GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->parameterName, "State");
  std::set<int> values;
  for (const engine::AnimatorState& state : animator->states) {
    EXPECT_TRUE(state.clip) << state.name;
    values.insert(state.parameterValue);
  }
  for (int value : {0, 1, 2, 3, 4, 5, 10}) EXPECT_EQ(values.count(value), 1u) << "State " << value;
  EXPECT_GE(animator->states.size(), 7u);
  EXPECT_NE(humanoid.GetComponent<engine::NavMeshAgent>(), nullptr);

  auto* ragdoll = humanoid.GetComponentInChildren<engine::Ragdoll>(true);
  ASSERT_NE(ragdoll, nullptr);
  EXPECT_FALSE(ragdoll->gameObject().activeSelf());
  EXPECT_GE(ragdoll->limbs.size(), 10u);
  for (const engine::RagdollLimb& limb : ragdoll->limbs) {
    ASSERT_TRUE(limb.body && limb.bone);
    // Each limb stands where its bone is in the bind pose, so activation starts from the pose.
    EXPECT_LT(glm::distance(limb.body->transform().position(), limb.bone->position()), 1e-3f) << limb.bone->gameObject().name();
  }
}
