/*
 * Checks when a decal fades or disappears, and where its quad lies. Each case sets up one decal,
 * lets two seconds of frames pass where fading matters, then has Collect fill an EffectBatch and
 * measures the vertices in it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/render/decal.h"
#include "engine/render/effect_batch.h"

using engine::Decal;
using engine::GameObject;

TEST(Decal, LiesOnTheGroundAndFadesOutIntoDestructionOrSilence) {
  struct Case {
    float lifetime;
    bool destroyWhenFaded;
    float opacityAfterTwoSeconds;
    bool objectLeft;
    std::size_t quadsLeft;
  };
  // With a fade of 1 s, a lifetime of 1.5 s leaves 1 - (2 - 1.5) / 1 = 0.5 after two seconds,
  // while 0.8 + 1 = 1.8 s is already over. Lifetime 0 means no end.
  const Case cases[] = {
      {0.0f, true, 1.0f, true, 1},   // stays for good
      {0.8f, true, 0.0f, false, 0},  // a one-off mark: gone with its object
      {0.8f, false, 0.0f, true, 0},  // pooled: kept, not drawn
      {1.5f, true, 0.5f, true, 1},   // half way through its fade
  };
  for (const Case& c : cases) {
    engine::Runtime runtime;
    GameObject* object = GameObject::Create("Blood");
    object->transform().SetPosition({3.0f, 1.0f, 0.0f});
    auto* decal = object->AddComponent<Decal>();
    decal->size = {2.0f, 4.0f};
    decal->lifetime = c.lifetime;
    decal->fadeTime = 1.0f;
    decal->destroyWhenFaded = c.destroyWhenFaded;
    // Turns false once the object is destroyed, when the raw pointer may no longer be used.
    engine::Ref<Decal> ref(decal);
    runtime.RunFrames(120, 1.0 / 60.0);
    ASSERT_EQ(static_cast<bool>(ref), c.objectLeft) << "lifetime " << c.lifetime;
    if (!ref) continue;
    EXPECT_NEAR(ref->opacity(), c.opacityAfterTwoSeconds, 0.02f) << "lifetime " << c.lifetime;
    engine::EffectBatch batch;
    ref->Collect(engine::EffectView{}, batch);
    ASSERT_EQ(batch.quadCount(), c.quadsLeft) << "lifetime " << c.lifetime;
    if (c.quadsLeft == 0) continue;
    for (const engine::EffectVertex& v : batch.groups()[0].vertices) {
      // The quad lies 0.02 above the object's y of 1, and a size of 2 by 4 reaches 1 and 2 to
      // either side of its centre.
      EXPECT_NEAR(v.position.y, 1.02f, 1e-4f);
      EXPECT_NEAR(std::abs(v.position.x - 3.0f), 1.0f, 1e-4f);
      EXPECT_NEAR(std::abs(v.position.z), 2.0f, 1e-4f);
      EXPECT_NEAR(v.color.a, c.opacityAfterTwoSeconds, 0.02f);
    }
  }
}

TEST(Decal, GrowsWithItsObjectsScaleOnItsTwoFlatAxes) {
  struct Case {
    glm::vec3 scale;
    float halfWidth, halfLength;
  };
  // The height of the scale lifts nothing: the mark stays on the ground.
  const Case cases[] = {{{1, 1, 1}, 1.0f, 2.0f}, {{0.5f, 1, 0.5f}, 0.5f, 1.0f}, {{2, 7, 0.25f}, 2.0f, 0.5f}};
  for (const Case& c : cases) {
    engine::Runtime runtime;
    GameObject* object = GameObject::Create("Blood");
    object->transform().SetLocalScale(c.scale);
    auto* decal = object->AddComponent<Decal>();
    decal->size = {2.0f, 4.0f};
    engine::EffectBatch batch;
    decal->Collect(engine::EffectView{}, batch);
    ASSERT_EQ(batch.quadCount(), 1u);
    for (const engine::EffectVertex& v : batch.groups()[0].vertices) {
      EXPECT_NEAR(std::abs(v.position.x), c.halfWidth, 1e-4f) << c.scale.x;
      EXPECT_NEAR(std::abs(v.position.z), c.halfLength, 1e-4f) << c.scale.z;
      // Were the lift scaled too, the height of 7 in the last case would raise it to 0.14.
      EXPECT_NEAR(v.position.y, 0.02f, 1e-4f);
    }
  }
}
