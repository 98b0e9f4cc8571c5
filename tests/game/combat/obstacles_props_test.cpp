// The other obstacles, on the contacts the physics would report: a breakable prop breaks into one
// effect on any entering collider; a spark prop throws one effect per point where the car touches
// it; a tree activator takes the physics off the standing props with a body that leave it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/collision.h"
#include "game/combat/obstacle_destroy.h"
#include "game/combat/obstacle_particle_spawn.h"
#include "game/combat/tree_activator.h"
#include "game/combat/weapons_bench.h"

namespace combat_test {
namespace {

// Gives each obstacle its contact by calling its physics handler directly, in a fresh world for
// each case, and judges it by what is left: copies of the effect template, a pending removal, or
// the components still on the object. The break and spark tests never step the world, so what they
// check must happen within the call itself. The tree test steps before and after its call, to let
// the colliders in and the removals take effect. ColliderOf dereferences without a check, so its
// argument must carry a collider.
engine::Collider& ColliderOf(engine::GameObject& go) { return *go.GetComponent<engine::Collider>(); }

TEST(ObstacleDestroyContact, AnythingEnteringBreaksItIntoOneEffect) {
  for (int layer : {0, 9, 10, 12, 21}) {
    SCOPED_TRACE(layer);
    WeaponBench bench;
    engine::GameObject& effect = WeaponBench::EffectTemplate("Splinters");
    engine::GameObject* fence = engine::GameObject::Create("Fence");
    fence->transform().SetPosition({2.0f, 0.0f, 7.0f});
    // The turn gives the rotation check its meaning: an effect that copied the fence's 70 degrees
    // would fail it.
    fence->transform().SetLocalEulerAngles({0.0f, 70.0f, 0.0f});
    auto* breakable = fence->AddComponent<game::ObstacleDestroy>();
    breakable->particle = &effect;
    engine::GameObject& toucher = WeaponBench::Prop(layer, {2.0f, 0.0f, 20.0f});
    breakable->OnTriggerEnter(ColliderOf(toucher));
    breakable->OnTriggerEnter(ColliderOf(toucher));  // a second entry before the removal takes effect
    EXPECT_TRUE(breakable->destroed());
    EXPECT_TRUE(fence->destroyPending());
    ASSERT_EQ(WeaponBench::Copies(effect).size(), 1u);
    const engine::Transform& left = WeaponBench::Copies(effect).front()->transform();
    // The effect belongs at the fence, not at the toucher 13 m further along z.
    EXPECT_LT(glm::distance(left.position(), glm::vec3(2.0f, 0.0f, 7.0f)), 1e-5f);
    EXPECT_EQ(left.rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) << "with no rotation";
  }
}

TEST(ObstacleParticleSpawnContact, ThrowsOneEffectAtEachPointWhereTheCarTouches) {
  struct Case {
    const char* what;
    std::vector<int> layers;  // of the other collider at each contact point
    int effects;
  };
  const std::vector<Case> cases = {
      {"four points of the car", {9, 9, 9, 9}, 4},
      {"two of the car among others", {9, 12, 9, 0}, 2},
      {"a zombie's limbs", {10, 10}, 0},
      {"no contact points", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponBench bench;
    engine::GameObject& effect = WeaponBench::EffectTemplate("Sparks");
    engine::GameObject* rail = engine::GameObject::Create("Rail");
    auto* sparks = rail->AddComponent<game::ObstacleParticleSpawn>();
    sparks->particle = &effect;
    engine::Collision collision;
    std::vector<glm::vec3> carPoints;
    for (std::size_t i = 0; i < c.layers.size(); ++i) {
      const glm::vec3 point(float(i), 0.5f, 3.0f);
      // The collider stands 1 m behind its contact point, so an effect placed at the collider
      // instead of at the point would miss by that metre.
      engine::GameObject& other = WeaponBench::Prop(c.layers[i], point + glm::vec3(0.0f, 0.0f, 1.0f));
      engine::ContactPoint contact;
      contact.point = point;
      contact.otherCollider = &ColliderOf(other);
      collision.contacts.push_back(contact);
      // Collected in contact order and matched by index below, which relies on Copies listing the
      // effects in the order they were made; with layers 9, 12, 9, 0 the points kept are x = 0 and
      // x = 2.
      if (c.layers[i] == 9) carPoints.push_back(point);
    }
    sparks->OnCollisionEnter(collision);
    const std::vector<engine::GameObject*> thrown = WeaponBench::Copies(effect);
    // Stops on a wrong count, so that the loop cannot index past the end of carPoints.
    ASSERT_EQ(int(thrown.size()), c.effects);
    for (std::size_t i = 0; i < thrown.size(); ++i) {
      EXPECT_LT(glm::distance(thrown[i]->transform().position(), carPoints[i]), 1e-5f);
      EXPECT_EQ(thrown[i]->transform().rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
  }
}

TEST(TreeActivatorExit, StripsTheBodyAndCollidersOfAStandingPropWithABodyThatLeavesIt) {
  struct Case {
    const char* what;
    int layer;
    bool body;
    bool stripped;
  };
  const std::vector<Case> cases = {
      {"a standing prop with a body", 23, true, true},
      {"a standing prop without one keeps its colliders", 23, false, false},
      {"a loose prop", 12, true, false},
      {"the car", 9, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponBench bench;
    engine::GameObject* volume = engine::GameObject::Create("TreeActivator");
    auto* activator = volume->AddComponent<game::TreeActivator>();
    engine::GameObject* tree = engine::GameObject::Create("Tree");
    tree->SetLayer(c.layer);
    tree->transform().SetPosition({5.0f, 0.0f, 5.0f});
    tree->AddComponent<engine::BoxCollider>();
    // A second collider of another type shows whether both go, not just the first one found.
    tree->AddComponent<engine::CapsuleCollider>();
    // Kinematic, so that gravity cannot move the tree during the two steps before its position is
    // checked.
    if (c.body) tree->AddComponent<engine::Rigidbody>()->isKinematic = true;
    bench.Steps(1);
    activator->OnTriggerExit(ColliderOf(*tree));
    bench.Steps(1);
    // No body is expected either because it was stripped or because the case never had one.
    EXPECT_EQ(tree->GetComponent<engine::Rigidbody>() == nullptr, c.stripped || !c.body);
    EXPECT_EQ(tree->GetComponents<engine::Collider>().size(), c.stripped ? 0u : 2u);
    EXPECT_FALSE(tree->destroyPending()) << "the prop itself stays where it is";
    EXPECT_LT(glm::distance(tree->transform().position(), glm::vec3(5.0f, 0.0f, 5.0f)), 1e-5f);
  }
}

}  // namespace
}  // namespace combat_test
