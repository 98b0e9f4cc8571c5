// The skinned renderer: the skeleton it builds, the skin matrices it works out from the bones,
// its material instance and its registry.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "anim_checks.h"
#include "engine/core/runtime.h"

using engine::GameObject;
using engine::Runtime;
using engine::SkinnedMeshRenderer;

namespace {

// Where a vertex at `point` (mesh space, bind pose) ends up in world space when bound wholly to `bone`.
glm::vec3 Skinned(const SkinnedMeshRenderer& skin, std::size_t bone, const glm::vec3& point) {
  const glm::mat4 model = skin.transform().localToWorldMatrix();
  return glm::vec3(model * skin.skinMatrices()[bone] * glm::vec4(point, 1.0f));
}

std::size_t IndexOf(const SkinnedMeshRenderer& skin, const std::string& name) {
  const auto& bones = skin.mesh->data().bones;
  for (std::size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == name) return i;
  ADD_FAILURE() << "no bone " << name;
  return 0;
}

}  // namespace

TEST(SkinnedMeshRenderer, BuildsTheSkeletonAsNamedChildrenInTheBindPose) {
  Runtime runtime;
  SkinnedMeshRenderer* skin = anim_test::Figure();
  const auto& meshBones = skin->mesh->data().bones;
  ASSERT_EQ(skin->bones.size(), meshBones.size());
  ASSERT_TRUE(skin->rootBone);
  EXPECT_EQ(skin->rootBone->gameObject().name(), "hips");
  EXPECT_EQ(skin->rootBone->parent(), &skin->transform());
  for (std::size_t i = 0; i < meshBones.size(); ++i) {
    const engine::Transform* bone = skin->bones[i].get();
    ASSERT_NE(bone, nullptr);
    EXPECT_EQ(bone->gameObject().name(), meshBones[i].name);
    EXPECT_EQ(bone->localPosition(), meshBones[i].position) << meshBones[i].name;
    const engine::Transform* expectedParent =
        meshBones[i].parent < 0 ? &skin->transform() : skin->bones[std::size_t(meshBones[i].parent)].get();
    EXPECT_EQ(bone->parent(), expectedParent) << meshBones[i].name;
  }
  EXPECT_NE(skin->transform().Find("hips/spine/chest/upper_arm_l/lower_arm_l/hand_l"), nullptr);

  // A second call keeps the skeleton it has.
  skin->BuildSkeleton();
  EXPECT_EQ(skin->transform().childCount(), 1u);
}

TEST(SkinnedMeshRenderer, AwakeBuildsTheSkeletonOnlyWhenNoBonesAreGiven) {
  Runtime runtime;
  // Awake runs when a live object gets a component, so the mesh goes on before it does.
  GameObject* object = GameObject::Create("Holder");
  GameObject* prefab = GameObject::CreateTemplate("Figure");
  auto* inTemplate = prefab->AddComponent<SkinnedMeshRenderer>();
  inTemplate->mesh = anim_test::HumanoidMesh();
  GameObject* copy = GameObject::Instantiate(*prefab, &object->transform());
  auto* built = copy->GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->bones.size(), built->mesh->data().bones.size());
  EXPECT_NE(copy->transform().Find("hips"), nullptr);

  GameObject* given = GameObject::CreateTemplate("Given");
  GameObject* hand = GameObject::Create("my_bone", &given->transform());
  auto* own = given->AddComponent<SkinnedMeshRenderer>();
  own->mesh = anim_test::HumanoidMesh();
  own->bones.emplace_back(&hand->transform());
  GameObject* givenCopy = GameObject::Instantiate(*given, nullptr);
  auto* kept = givenCopy->GetComponent<SkinnedMeshRenderer>();
  ASSERT_EQ(kept->bones.size(), 1u);
  EXPECT_EQ(kept->bones[0]->gameObject().name(), "my_bone");
  EXPECT_EQ(givenCopy->transform().Find("hips"), nullptr);
}

TEST(SkinnedMeshRenderer, BonesAtTheBindPoseGiveIdentitySkinWhereverTheObjectStands) {
  Runtime runtime;
  SkinnedMeshRenderer* skin = anim_test::Figure();
  // Moved, turned and scaled: the skin is relative to the object, so the bind pose stays identity.
  skin->transform().SetPosition({12.0f, -3.0f, 40.0f});
  skin->transform().SetRotation(engine::Transform::EulerToQuat({10.0f, 130.0f, -5.0f}));
  skin->transform().SetLocalScale(glm::vec3(1.5f));
  runtime.RunFrames(1);
  skin->UpdateSkin();
  ASSERT_EQ(skin->skinMatrices().size(), skin->mesh->data().bones.size());
  for (std::size_t i = 0; i < skin->skinMatrices().size(); ++i)
    anim_test::ExpectMatrixNear(skin->skinMatrices()[i], glm::mat4(1.0f), 1e-4f, skin->mesh->data().bones[i].name);
}

TEST(SkinnedMeshRenderer, SkinMatricesFollowARotatedBone) {
  Runtime runtime;
  SkinnedMeshRenderer* skin = anim_test::Figure();
  skin->transform().SetPosition({5.0f, 0.0f, 2.0f});
  skin->transform().SetRotation(engine::Transform::EulerToQuat({0.0f, 90.0f, 0.0f}));
  engine::Transform* upper = anim_test::BoneOf(*skin, "upper_arm_l");
  engine::Transform* hand = anim_test::BoneOf(*skin, "hand_l");
  ASSERT_NE(upper, nullptr);
  ASSERT_NE(hand, nullptr);
  runtime.RunFrames(1);
  // A point at the hand's bind place, followed through the shoulder's turn, lands where the hand bone now is.
  const std::size_t handIndex = IndexOf(*skin, "hand_l");
  const glm::vec3 handAtBind = glm::vec3(skin->transform().worldToLocalMatrix() * glm::vec4(hand->position(), 1.0f));
  const glm::vec3 shoulderAtBind =
      glm::vec3(skin->transform().worldToLocalMatrix() * glm::vec4(upper->position(), 1.0f));

  // The arm comes down from the T-pose: a quarter turn about Z at the shoulder.
  upper->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  skin->UpdateSkin();
  const glm::vec3 handNow = Skinned(*skin, handIndex, handAtBind);
  EXPECT_NEAR(glm::distance(handNow, hand->position()), 0.0f, 1e-4f);
  // The hand now hangs below the shoulder instead of out to the left.
  const glm::vec3 shoulderNow = Skinned(*skin, IndexOf(*skin, "upper_arm_l"), shoulderAtBind);
  EXPECT_NEAR(glm::distance(shoulderNow, upper->position()), 0.0f, 1e-4f);
  EXPECT_LT(hand->position().y, upper->position().y - 0.4f);
  EXPECT_NEAR(hand->position().x, upper->position().x, 1e-3f);
  EXPECT_NEAR(hand->position().z, upper->position().z, 1e-3f);
  // Bones the turn does not reach keep identity skin.
  anim_test::ExpectMatrixNear(skin->skinMatrices()[IndexOf(*skin, "hand_r")], glm::mat4(1.0f), 1e-4f, "hand_r");
  anim_test::ExpectMatrixNear(skin->skinMatrices()[IndexOf(*skin, "head")], glm::mat4(1.0f), 1e-4f, "head");

  // Drawing poses it on its own.
  upper->SetLocalRotation(glm::quat(1, 0, 0, 0));
  engine::SkinnedDraw draw;
  ASSERT_TRUE(skin->Draw(draw));
  EXPECT_EQ(draw.skin, &skin->skinMatrices());
  anim_test::ExpectMatrixNear(skin->skinMatrices()[handIndex], glm::mat4(1.0f), 1e-4f, "hand_l back at bind");
}

TEST(SkinnedMeshRenderer, AMissingBoneLeavesItsVerticesAtTheBindPose) {
  Runtime runtime;
  SkinnedMeshRenderer* skin = anim_test::Figure();
  engine::Transform* foot = anim_test::BoneOf(*skin, "foot_r");
  const std::size_t index = IndexOf(*skin, "foot_r");
  foot->SetLocalRotation(glm::angleAxis(0.5f, glm::vec3(1, 0, 0)));
  skin->UpdateSkin();
  EXPECT_GT(glm::length(skin->skinMatrices()[index][1] - glm::vec4(0, 1, 0, 0)), 0.1f);
  engine::Object::DestroyImmediate(&foot->gameObject());
  skin->UpdateSkin();
  anim_test::ExpectMatrixNear(skin->skinMatrices()[index], glm::mat4(1.0f), 1e-6f, "foot_r gone");
}

TEST(SkinnedMeshRenderer, MaterialInstanceAndRegistry) {
  Runtime runtime;
  SkinnedMeshRenderer* skin = anim_test::Figure();
  auto shared = std::make_shared<engine::Material>();
  shared->SetName("skin_pale");
  skin->SetSharedMaterial(engine::AssetRef<engine::Material>("materials/skin_pale", shared));
  EXPECT_EQ(skin->drawnMaterial(), shared.get());
  engine::Material& own = skin->material();
  EXPECT_EQ(own.name(), "skin_pale (Instance)");
  EXPECT_EQ(skin->drawnMaterial(), &own);
  EXPECT_EQ(&skin->material(), &own);
  // A new shared material drops the instance made from the old one.
  skin->SetSharedMaterial(engine::AssetRef<engine::Material>());
  EXPECT_EQ(skin->drawnMaterial(), nullptr);

  const auto& all = SkinnedMeshRenderer::All();
  EXPECT_NE(std::find(all.begin(), all.end(), skin), all.end());
  SkinnedMeshRenderer* other = anim_test::Figure("Marshal");
  EXPECT_EQ(all.size(), 2u);
  skin->SetEnabled(false);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0], other);
  skin->SetEnabled(true);
  EXPECT_EQ(all.size(), 2u);
}
